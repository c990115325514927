// A .NET host of ZELKO through P/Invoke, for Mono on Linux and .NET on
// Windows: verifies FILE against its MD5 DIGEST, showing the progress.
//   mcs Host.cs && mono Host.exe FILE DIGEST   (Linux: libzelko.so.0 where
//   the loader finds it)
// Exit status 0 when the file has that digest, 1 when not, 2 when the name
// or the digest text is refused.
using System;
using System.IO;
using System.Runtime.InteropServices;

static class Host
{
    // The method answers a one-byte bool, and only that byte counts: .NET's
    // default for a bool is a 4-byte BOOL, hence MarshalAs(I1) on both sides.
    [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
    [return: MarshalAs(UnmanagedType.I1)]
    delegate bool ProgressMethod(IntPtr progressObject, int perMille);

    // Names and digests are narrow strings: on Linux bytes (UTF-8) handed to
    // open(), on Windows the ANSI code page, where a character that the code
    // page lacks must be refused, not mapped to a look-alike by best fit.
    [DllImport("libzelko.so.0", EntryPoint = "CheckMD5", CharSet = CharSet.Ansi)]
    [return: MarshalAs(UnmanagedType.I1)]
    static extern bool CheckMD5OnLinux(string fileName, string expectedText, ProgressMethod progressCode,
                                       IntPtr progressObject);

    [DllImport("ZELKO", EntryPoint = "CheckMD5", CallingConvention = CallingConvention.StdCall,
               CharSet = CharSet.Ansi, BestFitMapping = false, ThrowOnUnmappableChar = true)]
    [return: MarshalAs(UnmanagedType.I1)]
    static extern bool CheckMD5OnWindows(string fileName, string expectedText, ProgressMethod progressCode,
                                         IntPtr progressObject);

    static bool IsDigestText(string text)
    {
        if (text.Length != 32)
            return false;
        foreach (char c in text)
            if (!Uri.IsHexDigit(c))
                return false;
        return true;
    }

    // On Windows the library puts \\?\ in front of the name: a full path,
    // a network path behind UNC.
    static string LibraryName(string path)
    {
        string full = Path.GetFullPath(path);
        if (Environment.OSVersion.Platform != PlatformID.Win32NT)
            return full;
        if (full.StartsWith(@"\\?\"))
            return full.Substring(4);
        return full.StartsWith(@"\\") ? @"UNC\" + full.Substring(2) : full;
    }

    static int Main(string[] arguments)
    {
        if (arguments.Length != 2) {
            Console.Error.WriteLine("usage: Host.exe FILE DIGEST");
            return 2;
        }
        if (!IsDigestText(arguments[1])) {
            Console.Error.WriteLine("Host.exe: '{0}' is not an MD5 digest (32 hexadecimal digits)", arguments[1]);
            return 2;
        }
        int calls = 0;
        // The 32-bit DLL calls its method in a register form that .NET
        // cannot make: there the host passes none.
        ProgressMethod method = null;
        bool windows = Environment.OSVersion.Platform == PlatformID.Win32NT;
        if (!windows || IntPtr.Size == 8)
            method = (progressObject, perMille) => {
                calls++;
                Console.Error.Write("\r{0,3}%", perMille / 10);
                return true;
            };
        bool matches;
        try {
            string name = LibraryName(arguments[0]);
            matches = windows ? CheckMD5OnWindows(name, arguments[1], method, IntPtr.Zero)
                              : CheckMD5OnLinux(name, arguments[1], method, IntPtr.Zero);
        } catch (ArgumentException) {
            Console.Error.WriteLine("Host.exe: '{0}': the name does not fit the ANSI code page", arguments[0]);
            return 2;
        }
        // The delegate must live until the call has returned.
        GC.KeepAlive(method);
        if (calls > 0)
            Console.Error.Write("\r    \r");
        Console.WriteLine("{0}: {1}", arguments[0], matches ? "OK" : "FAILED");
        return matches ? 0 : 1;
    }
}
