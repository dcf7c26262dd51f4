; The Windows installer of Quillmere: a 64-bit, per-user installation
; without administrator rights, with a Start-menu entry and an uninstaller.
; makensis -DVERSION=1.0.0.1 -DBIN=<folder of the .exe files> -DREADME=<README.txt>
;          -DOUTFILE=<setup.exe> quillmere.nsi
Unicode true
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

Section "Quillmere"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${BIN}/Quillmere.exe"
  File "${BIN}/quillmere-cli.exe"
  File "/oname=README.txt" "${README}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Quillmere.lnk" "$INSTDIR\Quillmere.exe"
  WriteRegStr HKCU "Software\Kelvane\Quillmere\Install" "Folder" "$INSTDIR"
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
; are the pilot's, and a later installation finds the logbook again.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Quillmere.lnk"
  Delete "$INSTDIR\Quillmere.exe"
  Delete "$INSTDIR\quillmere-cli.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Kelvane\Quillmere\Install"
SectionEnd
