; Per-user installer of the program for 64-bit Windows, built with makensis by
; packaging/windows/CMakeLists.txt. Defines it is given:
;   BRAND            the brand's values (brand.nsh, UTF-8): PRODUCT (the name users see),
;                    PUBLISHER, VERSION ("0.1.0"), EXE (the program's file name), SLUG (its ASCII
;                    name) and, when the program opens addresses of its own URI scheme,
;                    DEEP_LINK_SCHEME
;   STAGING          folder holding the stamped program to install
;   OUTFILE          the installer to write
;   ICON             the installer's icon file
;   WEBVIEW2_LOADER  optional: Microsoft's WebView2Loader.dll, installed beside the program
;   SIGNER           optional: program that signs a file in place (scripts/windows/sign-file.sh);
;                    it signs the uninstaller before it is packed and then the installer
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include /CHARSET=UTF8 "${BRAND}"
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
; Per user: no administrator rights asked, nothing written outside the user's profile.
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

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

Section "Install"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGING}\${EXE}"
!ifdef WEBVIEW2_LOADER
  File "/oname=WebView2Loader.dll" "${WEBVIEW2_LOADER}"
!endif
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

!ifdef DEEP_LINK_SCHEME
  ; The user's own class of the scheme: the shell starts the program with the address.
  WriteRegStr HKCU "${SCHEME_KEY}" "" "URL:${PRODUCT}"
  WriteRegStr HKCU "${SCHEME_KEY}" "URL Protocol" ""
  WriteRegStr HKCU "${SCHEME_KEY}\DefaultIcon" "" "$INSTDIR\${EXE},0"
  WriteRegStr HKCU "${SCHEME_KEY}\shell\open\command" "" '${SCHEME_COMMAND}'
!endif
SectionEnd

; The user's browsing data (cookies and storage of the hosted application, in
; LocalAppData\<identifier>) belongs to the user and stays.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\${EXE}"
  Delete "$INSTDIR\WebView2Loader.dll"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
!ifdef DEEP_LINK_SCHEME
  ; Only while the scheme still opens this program: another program may have taken it since.
  ReadRegStr $0 HKCU "${SCHEME_KEY}\shell\open\command" ""
  StrCmp $0 '${SCHEME_COMMAND}' 0 +2
    DeleteRegKey HKCU "${SCHEME_KEY}"
!endif
SectionEnd
