/*
 * Loads a small table with mixed line endings and rows of unequal length, then reads cells as text
 * and as integers.
 */
#include <gtest/gtest.h>

#include "state/CSVReader.h"
#include "support/StateFixture.h"

using state::CSVReader;

class CSVReaderTest : public testsupport::StateTest {};

TEST_F(CSVReaderTest, LoadsRowsSplitAtCommas) {
    WriteFile(data / "t.csv", "id,count\r\na,12\nb,-3,extra\n");
    auto& csv = CSVReader::GetInstance();
    csv.loadFile(data.string(), "t.csv");
    ASSERT_EQ(csv.rowCount(), 3u);
    EXPECT_EQ(csv.getString(0, 1), "count");
    EXPECT_EQ(csv.getInt(1, 1), 12);
    EXPECT_EQ(csv.getInt(2, 1), -3);
    EXPECT_EQ(csv.getString(2, 2), "extra");
    EXPECT_EQ(csv.getString(9, 0), "");  // outside the table: logged
    EXPECT_EQ(csv.getInt(0, 0), 0);      // not a number: logged

    // The reader is a shared instance, so a failed load must also drop the three rows loaded
    // before.
    csv.loadFile(data.string(), "missing.csv");
    EXPECT_EQ(csv.rowCount(), 0u);
}
