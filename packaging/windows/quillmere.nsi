; Installer of the program for 64-bit Windows, per user (or per machine), built with makensis by
; packaging/windows/CMakeLists.txt. Defines it is given:
;   BRAND            the brand's values (brand.nsh, UTF-8): PRODUCT (the name users see),
;                    PUBLISHER, VERSION ("0.1.0"), EXE (the program's file name), SLUG (its ASCII
;                    name), IDENTIFIER (the AppUserModelID of the program and its shortcut),
;                    when the program opens addresses of its own URI scheme, DEEP_LINK_SCHEME,
;                    and MACHINE_SCOPE when it installs for every user
;   STAGING          folder holding the stamped program to install, and runtime-setup.exe, run
;                    once the program is in place: it brings the WebView2 runtime where it is
;                    missing
;   OUTFILE          the installer to write
;   ICON             the installer's icon file
;   WEBVIEW2_LOADER  optional: Microsoft's WebView2Loader.dll, installed beside the program
;   SIGNER           optional: program that signs a file in place (scripts/windows/sign-file.sh);
;                    it signs the uninstaller before it is packed and then the installer
; Options of its own, for an update the running program starts (with /S):
;   /WAITHANDLE=<n>  wait for the process whose handle (inherited, in decimal) it is given: the
;                    program, which ends first; then for the program's file to be free, before
;                    replacing it
;   /WAITPID=<id>    the same by process id, as programs of earlier versions start it
;   /RESTART         start the installed program when done
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include /CHARSET=UTF8 "${BRAND}"
!include FileFunc.nsh
!include LogicLib.nsh
!ifdef SIGNER
!uninstfinalize '"${SIGNER}" "%1" uninstaller' = 0
!finalize '"${SIGNER}" "%1" installer' = 0
!endif
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${SLUG}"
!ifdef DEEP_LINK_SCHEME
!define SCHEME_KEY "Software\Classes\${DEEP_LINK_SCHEME}"
!define SCHEME_COMMAND '"$INSTDIR\${EXE}" "%1"'
!endif

Name "${PRODUCT}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
!ifdef MACHINE_SCOPE
; Per machine: for every user, in Program Files, as an administrator.
!define SHELL_CONTEXT all
RequestExecutionLevel admin
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
!else
; Per user: no administrator rights asked, nothing written outside the user's profile.
!define SHELL_CONTEXT current
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
!endif

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "FileDescription" "${PRODUCT} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; An update: the program that started the installer ends first. A handle it hands down names that
; very process even once its id is free again; an id (earlier versions) needs only the right to
; wait on the process (SYNCHRONIZE), and a process already gone opens as nothing.
Function .onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/WAITHANDLE=" $R1
  ${IfNot} ${Errors}
    System::Call 'kernel32::WaitForSingleObject(p R1, i 120000) i'
    System::Call 'kernel32::CloseHandle(p R1)'
    Return
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/WAITPID=" $R1
  ${IfNot} ${Errors}
    System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i R1) p .R2'
    ${If} $R2 P<> 0
      System::Call 'kernel32::WaitForSingleObject(p R2, i 120000) i'
      System::Call 'kernel32::CloseHandle(p R2)'
    ${EndIf}
  ${EndIf}
FunctionEnd

; Gives the Start-menu shortcut the AppUserModelID the program gives its process, so Windows
; attributes the running program and its notifications to the shortcut's app (NSIS cannot set a
; shortcut's properties itself; runtime-setup.exe can).
Function NameShortcutApp
  InitPluginsDir
  File "/oname=$PLUGINSDIR\runtime-setup.exe" "${STAGING}\runtime-setup.exe"
  nsExec::ExecToStack '"$PLUGINSDIR\runtime-setup.exe" --shortcut-app-id "${IDENTIFIER}" "$SMPROGRAMS\${PRODUCT}.lnk"'
  Pop $R5
  Pop $R6
  DetailPrint "$R6"
FunctionEnd

; Brings the WebView2 runtime where it is missing (runtime-setup.exe checks Microsoft's
; bootstrapper before it runs it). A failure is one line, shown unless the install is silent; the
; install finishes either way and the program's own dialog covers a missing runtime at start.
Function InstallRuntime
  InitPluginsDir
  File "/oname=$PLUGINSDIR\runtime-setup.exe" "${STAGING}\runtime-setup.exe"
  DetailPrint "Looking for the WebView2 Runtime"
  nsExec::ExecToStack '"$PLUGINSDIR\runtime-setup.exe"'
  Pop $R5
  Pop $R6
  DetailPrint "$R6"
  ${If} $R5 != 0
    MessageBox MB_OK|MB_ICONEXCLAMATION "$R6" /SD IDOK
  ${EndIf}
  Delete "$PLUGINSDIR\runtime-setup.exe"
FunctionEnd

Section "Install"
  SetShellVarContext ${SHELL_CONTEXT}
  ; The program's file may stay in use a moment after its process ended: wait (30 s at most)
  ; until it can be written.
  ${If} ${FileExists} "$INSTDIR\${EXE}"
    StrCpy $R3 0
    ${Do}
      ClearErrors
      FileOpen $R4 "$INSTDIR\${EXE}" a
      ${IfNot} ${Errors}
        FileClose $R4
        ${Break}
      ${EndIf}
      IntOp $R3 $R3 + 1
      ${If} $R3 >= 120
        ${Break}
      ${EndIf}
      Sleep 250
    ${Loop}
  ${EndIf}
  SetOutPath "$INSTDIR"
  File "${STAGING}\${EXE}"
!ifdef WEBVIEW2_LOADER
  File "/oname=WebView2Loader.dll" "${WEBVIEW2_LOADER}"
!endif
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0
  Call NameShortcutApp

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1

!ifdef DEEP_LINK_SCHEME
  ; The scheme's class (the user's own, or the machine's when installed for every user): the
  ; shell starts the program with the address.
  WriteRegStr SHCTX "${SCHEME_KEY}" "" "URL:${PRODUCT}"
  WriteRegStr SHCTX "${SCHEME_KEY}" "URL Protocol" ""
  WriteRegStr SHCTX "${SCHEME_KEY}\DefaultIcon" "" "$INSTDIR\${EXE},0"
  WriteRegStr SHCTX "${SCHEME_KEY}\shell\open\command" "" '${SCHEME_COMMAND}'
!endif

  Call InstallRuntime

  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/RESTART" $R1
  ${IfNot} ${Errors}
    Exec '"$INSTDIR\${EXE}"'
  ${EndIf}
SectionEnd

; The user's browsing data (cookies and storage of the hosted application, in
; LocalAppData\<identifier>) belongs to the user and stays.
Section "Uninstall"
  SetShellVarContext ${SHELL_CONTEXT}
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\${EXE}"
  Delete "$INSTDIR\WebView2Loader.dll"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
!ifdef DEEP_LINK_SCHEME
  ; Only while the scheme still opens this program: another program may have taken it since.
  ReadRegStr $0 SHCTX "${SCHEME_KEY}\shell\open\command" ""
  StrCmp $0 '${SCHEME_COMMAND}' 0 +2
    DeleteRegKey SHCTX "${SCHEME_KEY}"
!endif
SectionEnd
