; The Windows installer of Quillmere: a 64-bit, per-user installation
; without administrator rights, with a Start-menu entry and an uninstaller.
; makensis -DVERSION=1.0.0.1 -DBIN=<folder of the .exe files> -DREADME=<README.txt>
;          -DOUTFILE=<setup.exe> quillmere.nsi
Unicode true
!include "FileFunc.nsh"
!include "LogicLib.nsh"
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

!ifndef VERSION
  !error "VERSION is not defined"
!endif

Name "Quillmere"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Quillmere"
InstallDirRegKey HKCU "Software\Kelvane\Quillmere\Install" "Folder"
ShowInstDetails nevershow
; The program's own icon, relative to this script.
Icon "..\..\src\win32\quillmere.ico"
UninstallIcon "..\..\src\win32\quillmere.ico"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "Quillmere"
VIAddVersionKey /LANG=1033 "CompanyName" "Kelvane"
VIAddVersionKey /LANG=1033 "FileDescription" "Quillmere setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) 2026 Kelvane"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillmere"
!define INSTALL_KEY "Software\Kelvane\Quillmere\Install"

Section "Quillmere"
  SetShellVarContext current
  ; The folder above the installation's (Programs in a new profile) is made
  ; here when missing; the uninstaller removes it then, once it is empty.
  ${GetParent} "$INSTDIR" $0
  ${IfNot} ${FileExists} "$0\*.*"
    WriteRegStr HKCU "${INSTALL_KEY}" "MadeFolder" "$0"
  ${EndIf}
  SetOutPath "$INSTDIR"
  File "${BIN}/Quillmere.exe"
  File "${BIN}/quillmere-cli.exe"
  File "/oname=README.txt" "${README}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Quillmere.lnk" "$INSTDIR\Quillmere.exe"
  WriteRegStr HKCU "${INSTALL_KEY}" "Folder" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Quillmere"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Kelvane"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Quillmere.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The program's own settings (Software\Kelvane\Quillmere\MAIN) stay: they
; are the pilot's, and a later installation finds the logbook again. The
; keys above them go when nothing else is left in them.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Quillmere.lnk"
  Delete "$INSTDIR\Quillmere.exe"
  Delete "$INSTDIR\quillmere-cli.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  ReadRegStr $0 HKCU "${INSTALL_KEY}" "MadeFolder"
  ${If} $0 != ""
    RMDir "$0"
  ${EndIf}
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "${INSTALL_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Kelvane\Quillmere"
  DeleteRegKey /ifempty HKCU "Software\Kelvane"
SectionEnd
