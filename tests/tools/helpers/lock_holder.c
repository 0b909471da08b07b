/* A second program that holds a lock on a database file for the tests:
 * "read" keeps a read transaction open (as the program does on its folder),
 * "exclusive" holds BEGIN EXCLUSIVE. It says "held" once the lock is taken
 * and lets go when its standard input ends. */
#include <sqlite3.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    sqlite3* db = NULL;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, NULL) != SQLITE_OK)
        return 1;
    const char* sql = strcmp(argv[2], "exclusive") == 0
                          ? "begin exclusive;"
                          : "begin; select count(*) from sqlite_master;";
    if (sqlite3_exec(db, sql, NULL, NULL, NULL) != SQLITE_OK)
        return 1;
    puts("held");
    fflush(stdout);
    while (getchar() != EOF) {
    }
    sqlite3_exec(db, "rollback;", NULL, NULL, NULL);
    sqlite3_close(db);
    return 0;
}
