; An installer that verifies a file with ZELKO.dll before it goes on: the
; host authors' guide's NSIS section, as a script that runs.
;
;   makensis -NOCD -DTARGET=x86-ansi|x86-unicode|amd64-unicode -DZELKO_DLL=PATH -DOUTFILE=verify.exe verify.nsi
;
; ZELKO_DLL is x86\bin\ZELKO.dll for the two x86 targets, x64\bin\ZELKO.dll
; for amd64-unicode. Run as  verify.exe /S /FILE=C:\full\path /MD5=DIGEST ,
; the options in either order, a name that holds a space quoted as
; "/FILE=C:\a b" or as /FILE="C:\a b". The exit status is 0 when the file has
; that digest, 1 when it has not (or cannot be read), 2 when the name or the
; digest text is refused.
Target ${TARGET}
Name "ZELKO verify example"
OutFile "${OUTFILE}"
RequestExecutionLevel user
ShowInstDetails nevershow

!include FileFunc.nsh
!include LogicLib.nsh

Section
  ; An installer leaves its own folder out of the DLL search: load the
  ; library by its full path, from the plug-ins folder.
  InitPluginsDir
  File "/oname=$PLUGINSDIR\ZELKO.dll" "${ZELKO_DLL}"

  ; A runtime quotes an argument that holds a space as a whole, as in
  ; "/FILE=C:\with space\x", and ${GetOptions} looks for no option inside
  ; quotes: move each such opening quote behind the option's =, which makes
  ; /FILE="C:\with space\x", the form ${GetOptions} takes.
  ${GetParameters} $0
  StrCpy $1 ""  ; the parameters rewritten
  StrCpy $3 0   ; where in $0
  StrCpy $6 " " ; the character before, a space at the start
  StrCpy $8 0   ; 1 inside quotes
  ${Do}
    StrCpy $5 $0 1 $3
    ${If} $5 == ""
      ${ExitDo}
    ${EndIf}
    StrCpy $7 ""
    ${If} $8 = 0
    ${AndIf} $6 == " "
    ${AndIf} $5 == '"'
      IntOp $4 $3 + 1
      StrCpy $7 $0 1 $4
      ${If} $7 == "/"
        ${Do}
          IntOp $4 $4 + 1
          StrCpy $7 $0 1 $4
          ${If} $7 == "="
          ${OrIf} $7 == '"'
          ${OrIf} $7 == ""
            ${ExitDo}
          ${EndIf}
        ${Loop}
      ${EndIf}
    ${EndIf}
    ${If} $7 == "="
      ; From the / to the =, then the quote, which stays open.
      IntOp $7 $4 - $3
      IntOp $3 $3 + 1
      StrCpy $5 $0 $7 $3
      StrCpy $5 '$5"'
      StrCpy $3 $4
      StrCpy $8 1
    ${ElseIf} $5 == '"'
      IntOp $8 1 - $8
    ${EndIf}
    StrCpy $1 "$1$5"
    StrCpy $6 $5 1 -1
    IntOp $3 $3 + 1
  ${Loop}
  StrCpy $0 $1
  ${GetOptions} $0 "/FILE=" $1
  ${GetOptions} $0 "/MD5=" $2

  ; Strings end at NSIS_MAX_STRLEN characters (1,024 in Debian's makensis,
  ; the last a null): a command line that long may have been cut, and with
  ; it the name, and is refused.
  StrLen $3 $CMDLINE
  IntOp $4 ${NSIS_MAX_STRLEN} - 1
  StrLen $5 $1
  ${If} $3 >= $4
  ${OrIf} $5 == 0
    SetErrorLevel 2
    Return
  ${EndIf}
  ; The library takes the text leniently: check it is 32 hexadecimal digits.
  StrLen $3 $2
  ${If} $3 != 32
    SetErrorLevel 2
    Return
  ${EndIf}
  StrCpy $4 0
  ${Do}
    StrCpy $5 $2 1 $4
    StrCpy $6 0
    ${Do}
      ; == compares without case, so each digit once.
      StrCpy $7 "0123456789abcdef" 1 $6
      ${If} $7 == ""
        SetErrorLevel 2
        Return
      ${EndIf}
      ${If} $7 == $5
        ${ExitDo}
      ${EndIf}
      IntOp $6 $6 + 1
    ${Loop}
    IntOp $4 $4 + 1
  ${LoopUntil} $4 >= 32

  ; A network path \\server\share\... is given as UNC\server\share\...: the
  ; library puts \\?\ in front of it.
  StrCpy $3 $1 2
  ${If} $3 == "\\"
    StrCpy $1 $1 "" 2
    StrCpy $1 "UNC\$1"
  ${EndIf}

!if ${NSIS_CHAR_SIZE} > 1
  ; A Unicode installer hands the library the name in the ANSI code page
  ; (the type m; t would pass UTF-16, and a matching file answer false). m
  ; converts with best fit, so Ā.bin would become A.bin and another file be
  ; verified: refuse a name that the code page cannot hold.
  System::Call 'kernel32::WideCharToMultiByte(i 0, i 0x400, w r1, i -1, p 0, i 0, p 0, *i 0 r5) i .r4'
  ${If} $5 != 0
  ${OrIf} $4 == 0
    SetErrorLevel 2
    Return
  ${EndIf}
!else
  ; An ANSI installer's command line has been converted with best fit
  ; already: refuse it when the command line as typed holds a character
  ; that the code page cannot hold.
  System::Call 'kernel32::GetCommandLineW() p .r6'
  System::Call 'kernel32::WideCharToMultiByte(i 0, i 0x400, p r6, i -1, p 0, i 0, p 0, *i 0 r5) i .r4'
  ${If} $5 != 0
  ${OrIf} $4 == 0
    SetErrorLevel 2
    Return
  ${EndIf}
!endif

  ; No progress method: NSIS cannot make the x86 register form, and on
  ; amd64 its callbacks are null. The answer is one byte: read it alone.
  System::Call '$PLUGINSDIR\ZELKO.dll::CheckMD5(m r1, m r2, p 0, p 0) i .r0'
  IntOp $0 $0 & 0xFF
  ${If} $0 = 1
    SetErrorLevel 0
  ${Else}
    SetErrorLevel 1
  ${EndIf}
SectionEnd
