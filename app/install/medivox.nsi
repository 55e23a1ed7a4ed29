; The Windows installer: the release into Program Files, a Start-menu shortcut, an entry in
; Apps & Features with its uninstaller, and a firewall rule for the game's UDP port.
; makensis -DVERSION=x.y.z -DRELEASE=<unpacked release folder> -DOUTFILE=<setup.exe> medivox.nsi
; The game is 64-bit only, and so is the installer (Wine runs it without 32-bit support too).
Target amd64-unicode
!include x64.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Medivox"
!define FIREWALL_RULE "Medivox"

Name "Medivox ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Medivox"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Medivox"
VIAddVersionKey "FileDescription" "Medivox setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "The Medivox developers"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Medivox"
  SetOutPath "$INSTDIR"
  File /r "${RELEASE}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\Medivox"
  CreateShortcut "$SMPROGRAMS\Medivox\Medivox.lnk" "$INSTDIR\medivox.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Medivox"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Medivox developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\medivox.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; Players on the network reach the game on UDP port 4000; a system without the command
  ; (or without a firewall) simply goes without the rule.
  nsExec::ExecToLog 'netsh advfirewall firewall add rule name="${FIREWALL_RULE}" dir=in action=allow protocol=UDP localport=4000 program="$INSTDIR\medivox.exe"'
  Pop $0
SectionEnd

Section "Uninstall"
  nsExec::ExecToLog 'netsh advfirewall firewall delete rule name="${FIREWALL_RULE}"'
  Pop $0
  SetShellVarContext all
  Delete "$SMPROGRAMS\Medivox\Medivox.lnk"
  RMDir "$SMPROGRAMS\Medivox"
  ; Only what the installer put there: the folder goes only when nothing else is left in it.
  RMDir /r "$INSTDIR\media"
  RMDir /r "$INSTDIR\licenses"
  Delete "$INSTDIR\*.exe"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\*.txt"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
