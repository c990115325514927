// A Node.js host of ZELKO through koffi, an FFI from npm (npm install koffi):
// verifies FILE against its MD5 DIGEST, showing the progress.
//   node host.js LIBRARY FILE DIGEST   (LIBRARY: the path of libzelko.so.0 or
//   of ZELKO.dll)
// Exit status 0 when the file has that digest, 1 when not, 2 when the name
// or the digest text is refused.
'use strict';
const koffi = require('koffi');
const path = require('path');

function isDigestText(text) {
    return /^[0-9a-fA-F]{32}$/.test(text);
}

function main([libraryPath, file, digest]) {
    if (digest === undefined) {
        console.error('usage: node host.js LIBRARY FILE DIGEST');
        return 2;
    }
    if (!isDigestText(digest)) {
        console.error(`host.js: '${digest}' is not an MD5 digest (32 hexadecimal digits)`);
        return 2;
    }
    const windows = process.platform === 'win32';
    // On Linux the name is bytes handed to open(): a Buffer passes them as they
    // are. Windows takes the ANSI code page, which koffi does not convert to,
    // so this host passes only names of ASCII characters there.
    const name = windows ? path.resolve(file) : Buffer.from(path.resolve(file) + '\0');
    if (windows && !/^[\x20-\x7e]*$/.test(name)) {
        console.error(`host.js: '${file}': a name beyond ASCII is not passed on Windows`);
        return 2;
    }
    const library = koffi.load(libraryPath);
    // The answer is one byte (only AL counts): koffi's bool reads just that.
    const ProgressMethod = koffi.proto('bool ZelkoProgressMethod(void *object, int32_t perMille)');
    const CheckMD5 = library.func(`bool ${windows ? '__stdcall ' : ''}CheckMD5(const char *FileName, ` +
                                  'const char *ExpectedText, ZelkoProgressMethod *ProgressCode, void *ProgressObject)');
    // The 32-bit DLL's register form cannot be made from JavaScript: there
    // the host passes no method.
    let method = null;
    let raised = null;
    if (!windows || process.arch === 'x64') {
        method = koffi.register((object, perMille) => {
            // An exception must not leave the callback: it stops the call.
            try {
                process.stderr.write(`\r${String(Math.floor(perMille / 10)).padStart(3)}%`);
                return true;
            } catch (error) {
                raised = error;
                return false;
            }
        }, koffi.pointer(ProgressMethod));
    }
    const matches = CheckMD5(name, digest, method, null);
    if (method !== null) {
        koffi.unregister(method);
        process.stderr.write('\r    \r');
    }
    if (raised !== null)
        throw raised;
    console.log(`${file}: ${matches ? 'OK' : 'FAILED'}`);
    return matches ? 0 : 1;
}

process.exitCode = main(process.argv.slice(2));
