/*
 * Measures the process's memory by walking its address space with VirtualQuery, and redirects a
 * module's import by rewriting its entry in the import address table. The two counts are meant to
 * be compared before and after a call, since their absolute values include everything else in the
 * process. Module lookups read the PE headers of the loaded image directly.
 */
#include "process_memory.h"

namespace {

// An HMODULE is the address at which the image is mapped, so offsets in its headers can be added
// to it directly.
const IMAGE_NT_HEADERS *Headers(HMODULE module)
{
    const unsigned char *base = reinterpret_cast<const unsigned char *>(module);
    const IMAGE_DOS_HEADER *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    return reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
}

} // namespace

// Calls visit for every region of the address space.
template <typename Visit> void ForEachRegion(Visit visit)
{
    MEMORY_BASIC_INFORMATION info;
    // Each step starts where the previous region ends; the walk stops when VirtualQuery fails
    // beyond the last user address.
    for (const unsigned char *address = nullptr; VirtualQuery(address, &info, sizeof info) == sizeof info;
         address = static_cast<const unsigned char *>(info.BaseAddress) + info.RegionSize) {
        visit(info);
        // A region of size zero would leave the address unchanged and the loop endless.
        if (info.RegionSize == 0)
            break;
    }
}

int CountPrivateExecutableRegions()
{
    constexpr DWORD Executable = PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    int count = 0;
    ForEachRegion([&count](const MEMORY_BASIC_INFORMATION &info) {
        // MEM_PRIVATE leaves out the code of loaded modules, which is MEM_IMAGE.
        if (info.Type == MEM_PRIVATE && info.State == MEM_COMMIT && (info.Protect & Executable) != 0)
            count++;
    });
    return count;
}

uint64_t CommittedPrivateBytes()
{
    uint64_t bytes = 0;
    ForEachRegion([&bytes](const MEMORY_BASIC_INFORMATION &info) {
        if (info.Type == MEM_PRIVATE && info.State == MEM_COMMIT)
            bytes += info.RegionSize;
    });
    return bytes;
}

bool InsideModule(HMODULE module, uintptr_t address)
{
    const uintptr_t base = reinterpret_cast<uintptr_t>(module);
    // The first test keeps the subtraction from wrapping below the base.
    return address >= base && address - base < Headers(module)->OptionalHeader.SizeOfImage;
}

ImportPatch::ImportPatch(HMODULE module, const char *dll, const char *function, void *replacement)
{
    unsigned char *base = reinterpret_cast<unsigned char *>(module);
    const IMAGE_DATA_DIRECTORY &imports = Headers(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto *entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress); entry->Name != 0;
         entry++) {
        if (lstrcmpiA(reinterpret_cast<const char *>(base + entry->Name), dll) != 0)
            continue;
        // The loader overwrites FirstThunk with addresses, so names come from OriginalFirstThunk;
        // both arrays are stepped together to keep name and slot paired. Without a match slot_
        // stays null and applied() is false.
        auto *names = reinterpret_cast<IMAGE_THUNK_DATA *>(base + entry->OriginalFirstThunk);
        auto *addresses = reinterpret_cast<void **>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData != 0; names++, addresses++) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto *byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
            if (lstrcmpA(reinterpret_cast<const char *>(byName->Name), function) == 0) {
                slot_ = addresses;
                original_ = *addresses;
                Write(replacement);
                return;
            }
        }
    }
}

ImportPatch::~ImportPatch()
{
    if (slot_ != nullptr)
        Write(original_);
}

void ImportPatch::Write(void *value)
{
    DWORD previous;
    VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &previous);
    *slot_ = value;
    // VirtualProtect fails without a valid pointer for the old protection, so previous serves
    // again.
    VirtualProtect(slot_, sizeof *slot_, previous, &previous);
}
