/*
 * Runs SortStatementBy over a table of SQL statements and compares the rewritten text and the
 * descending flag. The cases cover a first sort, the turn from ascending to descending and back, a
 * change of field, a missing ORDER BY and a lower-case one. Comparison is exact, down to line
 * breaks and the two blanks that follow the collation name.
 */
#include <gtest/gtest.h>

#include "SortStatement.h"

namespace kavlora {
namespace {

struct SortCase {
    const char* name;
    const char* sql;
    const char* field;
    // True makes the expected clause carry COLLATE PXW_TURK, as for HASTAADSOYAD; false leaves the
    // bare field, as in ORDER BY NETTUTAR ASC.
    bool textField;
    const char* expected;
    bool descending;
};

TEST(SortStatementTest, RewritesTheOrderByClause) {
    const char* list = "SELECT * FROM RECETE\r\nWHERE (KURUM = :KURUM)\r\nORDER BY KAYNO";
    const SortCase cases[] = {
        {"text field first time", list, "HASTAADSOYAD", true,
         "SELECT * FROM RECETE\r\nWHERE (KURUM = :KURUM)\r\nORDER BY HASTAADSOYAD COLLATE PXW_TURK  ASC", false},
        {"same text field again", "SELECT * FROM RECETE ORDER BY HASTAADSOYAD COLLATE PXW_TURK  ASC", "HASTAADSOYAD",
         true, "SELECT * FROM RECETE ORDER BY HASTAADSOYAD COLLATE PXW_TURK  DESC", true},
        {"descending goes back to ascending", "SELECT * FROM RECETE ORDER BY HASTAADSOYAD COLLATE PXW_TURK  DESC",
         "HASTAADSOYAD", true, "SELECT * FROM RECETE ORDER BY HASTAADSOYAD COLLATE PXW_TURK  ASC", false},
        {"another field starts ascending", "SELECT * FROM RECETE ORDER BY HASTAADSOYAD COLLATE PXW_TURK  ASC",
         "NETTUTAR", false, "SELECT * FROM RECETE ORDER BY NETTUTAR ASC", false},
        {"number field twice", "SELECT * FROM RECETE ORDER BY NETTUTAR ASC", "NETTUTAR", false,
         "SELECT * FROM RECETE ORDER BY NETTUTAR DESC", true},
        {"without ORDER BY", "SELECT * FROM RECHAR", "SIRA", false, "SELECT * FROM RECHAR\r\nORDER BY SIRA ASC", false},
        {"without ORDER BY, ending in a line break", "SELECT * FROM RECHAR\r\n", "SIRA", false,
         "SELECT * FROM RECHAR\r\nORDER BY SIRA ASC", false},
        {"lower-case clause", "select * from recete order by kayno", "KAYNO", false,
         "select * from recete order by KAYNO ASC", false},
        {"a field whose name ends another's is not the sorted one", "SELECT * FROM RECETE ORDER BY HASTAAD ASC",
         "AD", false, "SELECT * FROM RECETE ORDER BY AD ASC", false},
    };
    // No state passes from case to case: a second click on a title is played by giving the earlier
    // result as the new input.
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SortedStatement sorted = SortStatementBy(c.sql, c.field, c.textField);
        EXPECT_EQ(sorted.sql, c.expected);
        EXPECT_EQ(sorted.descending, c.descending);
    }
}

}  // namespace
}  // namespace kavlora
