#include "core/devicename.h"

#include <gtest/gtest.h>

#include <string>

// The names Windows gives to devices in every folder, whatever their case,
// extension, trailing dots or spaces, and the folder or drive before them;
// names that only begin or end like one are files.
TEST(DeviceName, ReservedNamesInEveryForm) {
    for (const char* path : {"CON", "con", "Prn", "aux", "NUL", "nul.csv", "NUL.", "nul..",
                             "con.tar.gz", "COM1", "com9.txt", "LPT1", "lpt9", "Aux .txt",
                             "C:\\exports\\nul.csv", "exports/con", "D:com3", "./PRN.html"}) {
        EXPECT_TRUE(quill::NamesWindowsDevice(path)) << path;
    }
    for (const char* path : {"console", "connie.csv", "null", "COM0", "COM10", "lpt", "LPT0.csv",
                             "com", "nul/logbook.csv", "x.nul", "planes.csv", "", "C:\\", "aux_"}) {
        EXPECT_FALSE(quill::NamesWindowsDevice(path)) << path;
    }
}
