// The DLL's stack guard is its security cookie: the loader gives it a value
// of its own when it maps the image, read here as the loader left it in
// the loaded module, through the load configuration as the system reads it.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdint.h>

#include "zelko_dll.h"

namespace {

// The value that the image carries in the file, which the loader replaces.
constexpr uint64_t FileCookie = sizeof(void *) == 4 ? 0xBB40E64Eull : 0x00002B992DDFA232ull;

TEST(SecurityCookie, TheLoaderReplacedTheValueTheFileCarries)
{
    const unsigned char *base = reinterpret_cast<const unsigned char *>(ZelkoModule());
    const IMAGE_DOS_HEADER *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const IMAGE_NT_HEADERS *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &directory =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG];
    ASSERT_NE(directory.VirtualAddress, 0u) << "no load configuration";
    const IMAGE_LOAD_CONFIG_DIRECTORY *config =
        reinterpret_cast<const IMAGE_LOAD_CONFIG_DIRECTORY *>(base + directory.VirtualAddress);
    ASSERT_GE(config->Size, offsetof(IMAGE_LOAD_CONFIG_DIRECTORY, SecurityCookie) + sizeof(uintptr_t));
    ASSERT_NE(config->SecurityCookie, 0u) << "no security cookie";
    const uintptr_t cookie = *reinterpret_cast<const uintptr_t *>(config->SecurityCookie);
    EXPECT_NE(cookie, static_cast<uintptr_t>(FileCookie));
    EXPECT_NE(cookie, 0u);
}

} // namespace
