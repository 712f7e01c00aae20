#pragma once

// Rows in memory for the grid tests, and a grid on the screen that shows them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "Conversions.h"
#include "DAOGrid.h"
#include "DataSet.h"
#include "QtText.h"

namespace kavlora::testing {

inline FieldValue TextValue(const std::string& cp1254) {
    FieldValue value;
    value.kind = FieldValue::Kind::Text;
    value.text = cp1254;
    return value;
}

inline FieldValue NumberValue(double number) {
    FieldValue value;
    value.kind = FieldValue::Kind::Double;
    value.number = number;
    return value;
}

/// NAME (text 40), AMOUNT (double), NOTE (text 80): row i is "Row i",
/// i × 1000.5, and "Note i", with NOTE null in every third row.
inline std::unique_ptr<MemoryDataSet> NumberedRows(int count) {
    std::vector<std::vector<FieldValue>> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({TextValue("Row " + std::to_string(i)), NumberValue(i * 1000.5),
                        i % 3 == 0 ? FieldValue{} : TextValue("Note " + std::to_string(i))});
    return std::make_unique<MemoryDataSet>(
        std::vector<FieldDef>{{"NAME", FieldType::Text, 40}, {"AMOUNT", FieldType::Double, 0},
                              {"NOTE", FieldType::Text, 80}},
        std::move(rows));
}

class GridFixture : public ::testing::Test {
protected:
    void SetUp() override { grid.resize(400, 300); }

    /// Opens `rows` in the grid and shows it.
    void ShowRows(std::unique_ptr<MemoryDataSet> rows) {
        data = std::move(rows);
        grid.setDataSet(data.get());
        data->open();
        Show();
    }

    void Show() {
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        QApplication::processEvents();  // the view lays its items out on a posted event
    }

    /// The three columns of NumberedRows with fixed widths.
    void AddColumns(int width = 100) {
        for (const char* name : {"NAME", "AMOUNT", "NOTE"})
            grid.AddColumn(ColumnSetup(QLatin1String(name), {}, width));
    }

    std::unique_ptr<MemoryDataSet> data;
    TDAOGrid grid;
};

}  // namespace kavlora::testing
