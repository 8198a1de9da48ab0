/*
 * A C program built against cardstore.h and linked with the shared library:
 * it formats a floppy image, writes a mark file and reads it back. Exit 0
 * when everything matched, 1 otherwise, with the step on standard error.
 */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "cardstore/cardstore.h"

static int failures = 0;

/* Counts a failed step and carries on, so one run can report several; main turns the count into
   the exit code. */
static void Check(int ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "c_client: %s\n", what);
        ++failures;
    }
}

int main(void) {
    /* Must be a writable array, because mkdtemp replaces the X characters in place. */
    char folder[] = "/tmp/cardstore-c-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    char image[256], setup[256];
    snprintf(image, sizeof image, "%s/floppy.img", folder);
    snprintf(setup, sizeof setup, "%s/cards.ini", folder);
    FILE* f = fopen(image, "wb");
    /* Static, so that 1.4 MB does not land on the stack. */
    static unsigned char zeros[1474560];
    fwrite(zeros, 1, sizeof zeros, f);
    fclose(f);
    f = fopen(setup, "w");
    fprintf(f, "floppy.A = floppy.img\n");
    fclose(f);
    /* Set before the first library call, so the setup file is in place when the library looks for
       its floppy. */
    setenv("KVO_CARD_SETUP", setup, 1);

    DeviceDescr* table[2] = {W32_DISK_GetDevicePtr(0), NULL};
    Check(FS_SetDeviceTable(table) == FS_OK, "device table");
    /* The image is all zeros and holds no volume yet, so this error is the expected answer. */
    Check(FS_Init("A:") == CS_E_NO_VOLUME, "an unformatted floppy");
    Check(FS_Format("A:CCLIENT") == FS_OK, "format");
    Check(DoCd("A:") == FS_OK, "mount");

    HeaderFileStructure header;
    MERStructure mark, back;
    P2C_InitHeaderFileStructure(&header);
    P2C_InitMERStructure(&mark);
    mark.x = 123456;
    /* A negative value shows that the sign survives the trip through the file. */
    mark.y = -654321;
    strcpy(mark.Name, "From C");
    mark.Type = 2;
    mark.DateTime = 1700000000u;
    int16_t h = FS_OpenW("CMARKS.3");
    Check(h >= 0, "open for writing");
    Check(P2C_Do_Save_Start(h, &header) == FS_OK, "file start");
    Check(P2C_MER_File_Add_Data(h, &mark) == FS_OK, "mark");
    Check(FS_CloseW(h) == FS_OK, "close");

    uint16_t family = 0, pointClass = 0;
    /* Lower case and a padded extension must find the file written as CMARKS.3. */
    h = FS_OpenR("cmarks.003");
    Check(h >= 0, "open for reading");
    Check(C2P_Do_Load_Start(h, 3, &family, &pointClass) == FS_OK && pointClass == 4, "load start");
    Check(C2P_LoadFileOfMER(h, &back) == FS_OK, "read the mark");
    Check(back.x == mark.x && back.y == mark.y && strcmp(back.Name, "From C") == 0 &&
              back.DateTime == mark.DateTime,
          "the mark read back");
    /* One mark was written, so a second read has to report the end, not an error. */
    Check(C2P_LoadFileOfMER(h, &back) == CS_R_NO_MORE, "the end of the file");
    Check(FS_CloseR(h) == FS_OK, "close for reading");
    /* Pins the sizes as a C compiler sees them; a changed member or padding would show here. */
    Check(sizeof(MERStructure) == 128 && sizeof(TrackStructure) == 36 &&
              sizeof(HeaderFileStructure) == 12 && sizeof(DirEntry) == 16,
          "structure sizes");

    remove(image);
    remove(setup);
    /* rmdir removes only an empty folder, so a leftover file is reported here without failing the
       run. */
    if (rmdir(folder) != 0) fprintf(stderr, "c_client: %s stays\n", folder);
    return failures ? 1 : 0;
}
