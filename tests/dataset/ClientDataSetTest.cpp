/*
 * Tests TClientDataSet: the edit, insert, post and close cycle on an in-memory dataset, and how
 * text is cut to a field's byte size without splitting Big5 characters. It also covers number
 * conversion, required fields, opening through a TDataSetProvider found by name over a
 * FakeProviderSource, and saving to and loading from files. A dataset gets its fields in one of
 * three ways: from fieldDefs() followed by createDataSet(), from the provider's result on open(),
 * or from loadFromFile. Chinese text is compared as the byte strings big5() returns.
 */
#include "ClientDataSet.h"
#include "DataSetProvider.h"
#include "DataSetTestSupport.h"
#include "Exception.h"
#include "DatasetFile.h"
#include "Field.h"
#include "TextCodec.h"
#include "Big5.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The remark dataset of the main window: one string field of 200 bytes.
void createRemarkDataSet(TClientDataSet& cds, int size = 200)
{
    // Definitions must exist before createDataSet, which opens the dataset empty with exactly
    // these fields.
    cds.fieldDefs().add("Field13", FieldType::String, size);
    cds.createDataSet();
}

// Returns the message of an E thrown by action. An exception of another type propagates and fails
// the test. No throw yields "(no error)", so the comparison fails with a readable value.
template <typename E>
std::string messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const E& e) {
        return e.what();
    }
    return "(no error)";
}

}

TEST(ClientDataSet, EditOnAFreshEmptyDataSetInsertsAndPostLeavesOneRecord)
{
    TClientDataSet cds;
    EXPECT_EQ(cds.fieldCount(), 0);
    createRemarkDataSet(cds);
    EXPECT_TRUE(cds.active());
    EXPECT_TRUE(cds.isEmpty());
    EXPECT_EQ(cds.fieldCount(), 1);

    // On an empty dataset there is no current record, so edit() starts an insert instead.
    cds.edit();
    EXPECT_EQ(cds.state(), TDataSetState::dsInsert);
    cds.field(0)->setValue(Variant(big5("備註")));
    cds.post();
    EXPECT_EQ(cds.state(), TDataSetState::dsBrowse);
    EXPECT_EQ(cds.recordCount(), 1);
    // The field was defined as Field13, so this shows that fieldByName matches names regardless of
    // case.
    EXPECT_EQ(cds.fieldByName("FIELD13")->asString(), big5("備註"));

    // A second edit changes that record instead of adding one.
    cds.edit();
    EXPECT_EQ(cds.state(), TDataSetState::dsEdit);
    cds.field(0)->setAsString("x");
    cds.post();
    EXPECT_EQ(cds.recordCount(), 1);
    EXPECT_EQ(cds.field(0)->asString(), "x");
}

TEST(ClientDataSet, CloseDiscardsTheUnpostedRecordAndKeepsPostedRows)
{
    TClientDataSet cds;
    createRemarkDataSet(cds);
    cds.append();
    cds.field(0)->setAsString("posted");
    cds.post();
    cds.append();
    cds.field(0)->setAsString("typed, never posted");
    // Closing while appending drops the new row. The posted row stays, as there is no provider to
    // fetch from again.
    cds.close();
    EXPECT_FALSE(cds.active());
    // Field definitions survive close, so open() reuses them.
    EXPECT_EQ(cds.fieldCount(), 1);

    cds.open();
    ASSERT_EQ(cds.recordCount(), 1);
    EXPECT_EQ(cds.field(0)->asString(), "posted");

    // An unposted change to a posted row is discarded too.
    cds.edit();
    cds.field(0)->setAsString("changed");
    cds.close();
    cds.open();
    EXPECT_EQ(cds.field(0)->asString(), "posted");
}

TEST(ClientDataSet, TextIsCutToTheFieldSizeInBytesKeepingWholeBig5Characters)
{
    struct Case {
        int size;
        std::string in;
        std::string out;
    };
    // Sizes count bytes, and each Chinese character takes two. Size 4 keeps two characters. Size 5
    // also keeps two, because a fifth byte would be half of the third. Size 3 keeps "a" plus one
    // character. Size 1 keeps nothing. A trail byte of 0x5C must not be mistaken for a one-byte
    // character.
    const std::vector<Case> cases = {
        {5, "abcdefg", "abcde"},
        {5, "abc", "abc"},
        {4, big5("客戶名稱"), big5("客戶")},
        {5, big5("客戶名稱"), big5("客戶")},   // the 6th byte would split 名
        {3, "a" + big5("許功"), "a" + big5("許")}, // 許 and 功 end in 0x5C
        {1, big5("客"), ""},
    };
    for (const Case& c : cases) {
        TClientDataSet cds;
        createRemarkDataSet(cds, c.size);
        // Assignment needs edit or insert state; the next test shows it throwing in browse state.
        cds.edit();
        cds.field(0)->setAsString(c.in);
        EXPECT_EQ(cds.field(0)->asString(), c.out) << "size " << c.size;
    }
}

TEST(ClientDataSet, SetValueOutsideEditingAndUnknownFieldsFail)
{
    TClientDataSet cds;
    createRemarkDataSet(cds);
    // The dataset is open but in browse state, so the assignment is rejected.
    EXPECT_THROW(cds.field(0)->setAsString("x"), EDatabaseError);
    // fieldByName throws for an unknown name, while findField returns nullptr for the same name.
    EXPECT_EQ(messageOf<EDatabaseError>([&] { cds.fieldByName("REP_TITLE"); }), "Field 'REP_TITLE' not found");
    EXPECT_EQ(cds.findField("REP_TITLE"), nullptr);
    EXPECT_THROW(cds.createDataSet(), EDatabaseError); // already open

    TClientDataSet none;
    // A dataset with no field definitions can neither be created nor opened, and it stays
    // inactive.
    EXPECT_THROW(none.createDataSet(), EDatabaseError);
    EXPECT_THROW(none.open(), EDatabaseError);
    EXPECT_FALSE(none.active());
}

TEST(ClientDataSet, RequiredFieldWithoutValueCannotBePosted)
{
    TClientDataSet cds;
    cds.fieldDefs().add("CUST_ID", FieldType::String, 10, true);
    cds.createDataSet();
    cds.insert();
    EXPECT_EQ(messageOf<EDatabaseError>([&] { cds.post(); }), "Field 'CUST_ID' must have a value");
    // post throws before leaving insert state, so the typed record can still be completed and
    // posted.
    EXPECT_EQ(cds.state(), TDataSetState::dsInsert); // nothing lost: still editable
    cds.field(0)->setAsString("C1");
    cds.post();
    EXPECT_EQ(cds.recordCount(), 1);
}

TEST(ClientDataSet, NumberFieldsConvertTextOrRejectIt)
{
    TClientDataSet cds;
    cds.fieldDefs().add("QTY", FieldType::Float);
    cds.fieldDefs().add("N", FieldType::Integer);
    cds.createDataSet();
    cds.edit();
    cds.field(0)->setAsString("12.5");
    cds.field(1)->setAsString("-3");
    EXPECT_EQ(cds.field(0)->asFloat(), 12.5);
    EXPECT_EQ(cds.field(1)->asInteger(), -3);
    // Text is parsed for the field's type on assignment, and trailing characters are rejected
    // instead of being read as 1.
    EXPECT_EQ(messageOf<EConvertError>([&] { cds.field(1)->setAsString("1x"); }), "'1x' is not a valid integer value");
    EXPECT_THROW(cds.field(0)->setAsString("abc"), EConvertError);
}

// The form owns a provider named DSP_CUST over a fake source with two canned results, keyed by
// exact statement text. CDS_CUST finds the provider through that name. poAllowCommandText lets the
// dataset's own command text reach the source.
class ProviderBacked : public ::testing::Test {
protected:
    void SetUp() override
    {
        source.results = {{"SELECT * FROM CUSTOMER", customerPacket(3)},
                          {"select * from CUSTOMER where CUST_ID = 'C2'\r\n", [] {
                               DataPacket p = customerPacket(2);
                               p.rows.erase(p.rows.begin());
                               return p;
                           }()}};
        provider.setName("DSP_CUST");
        provider.setDataSet(&source);
        provider.setOptions(poAllowCommandText);
        cds->setName("CDS_CUST");
        cds->setProviderName("DSP_CUST");
    }

    TComponent form;
    FakeProviderSource source;
    // Both are created on the heap with the form as owner, and the fixture never deletes them
    // itself. provider is a reference so a test can delete it.
    TDataSetProvider& provider = *new TDataSetProvider(&form);
    TClientDataSet* cds = new TClientDataSet(&form);
};

TEST_F(ProviderBacked, PersistentFieldsExposeOnlyThemselves)
{
    // Persistent fields: only these two are exposed although the result has more columns. The last
    // argument is the display label.
    cds->addField("CUST_ID", FieldType::String, 10, true, big5("客戶編號"));
    cds->addField("CUST_NAME", FieldType::String, 50, false, big5("客戶名稱"));
    cds->open();
    ASSERT_EQ(cds->fieldCount(), 2);
    EXPECT_EQ(cds->recordCount(), 3);
    EXPECT_EQ(cds->findField("TEL"), nullptr);
    EXPECT_EQ(cds->field(1)->asString(), big5("客戶1"));
    EXPECT_EQ(cds->field(0)->displayName(), big5("客戶編號"));
    EXPECT_EQ(cds->field(0)->fullName(), "CUST_ID");
    EXPECT_EQ(cds->field(1)->displayWidth(), 50);
    EXPECT_TRUE(cds->field(0)->required());
}

TEST_F(ProviderBacked, DynamicFieldsFollowTheColumnsAndLabelsFallBackToNames)
{
    cds->open();
    // Without persistent fields, there is one field for each result column: four here.
    ASSERT_EQ(cds->fieldCount(), 4);
    EXPECT_EQ(cds->field(3)->fieldName(), "CREDIT");
    // No label was given, so displayName falls back to the field name.
    EXPECT_EQ(cds->field(3)->displayName(), "CREDIT");
    EXPECT_EQ(cds->field(3)->asFloat(), 100.0);
    EXPECT_TRUE(cds->field(2)->visible());
}

TEST_F(ProviderBacked, ReopeningWithANewCommandTextHoldsOnlyTheNewRows)
{
    cds->open();
    EXPECT_EQ(cds->recordCount(), 3);
    cds->close();
    // close drops the fetched rows; they come from the provider again on the next open.
    EXPECT_EQ(cds->recordCount(), 0);
    // The command text, including its trailing CRLF, must equal the source's key. statementsRun
    // shows it was passed unchanged.
    cds->setCommandText("select * from CUSTOMER where CUST_ID = 'C2'\r\n");
    cds->open();
    ASSERT_EQ(cds->recordCount(), 1);
    EXPECT_EQ(cds->fieldByName("CUST_ID")->asString(), "C2");
    EXPECT_EQ(source.statementsRun.back(), "select * from CUSTOMER where CUST_ID = 'C2'\r\n");
}

TEST_F(ProviderBacked, FailuresLeaveTheDataSetClosed)
{
    // The unbalanced quote makes the fake source throw ESQLError, which propagates out of open and
    // leaves the dataset closed.
    cds->setCommandText("select * from CUSTOMER where CUST_NAME like '%'%'");
    EXPECT_THROW(cds->open(), ESQLError);
    EXPECT_FALSE(cds->active());

    // Without poAllowCommandText, the provider refuses any command text, and its message names the
    // missing option.
    provider.setOptions(0);
    cds->setCommandText("SELECT * FROM CUSTOMER");
    EXPECT_NE(messageOf<EDatabaseError>([&] { cds->open(); }).find("poAllowCommandText"), std::string::npos);
    EXPECT_FALSE(cds->active());

    // Without a command text the source's own statement is allowed.
    cds->setCommandText("");
    cds->open();
    EXPECT_EQ(cds->recordCount(), 3);
}

TEST_F(ProviderBacked, PersistentFieldMissingFromTheResultIsReported)
{
    cds->addField("CUST_CODE", FieldType::String, 10);
    // Every persistent field must appear among the fetched columns; otherwise open fails instead
    // of leaving the field unbound.
    EXPECT_EQ(messageOf<EDatabaseError>([&] { cds->open(); }), "Field 'CUST_CODE' not found");
    EXPECT_FALSE(cds->active());
}

TEST_F(ProviderBacked, RefreshFetchesAgainAndAFreedProviderIsForgotten)
{
    // Links the provider object directly, in addition to the name set in SetUp.
    cds->setProvider(&provider);
    cds->open();
    cds->last();
    // Five rows now answer the default statement, and refresh fetches them again.
    source.results[0].second = customerPacket(5);
    cds->refresh();
    EXPECT_EQ(cds->recordCount(), 5);
    // last() left the cursor on record 3 of 3. After refresh to 5 rows, recNo stays 3 rather than
    // moving to the new end.
    EXPECT_EQ(cds->recNo(), 3); // the position is kept

    delete &provider;
    // Deleting the provider clears the dataset's pointer to it.
    EXPECT_EQ(cds->provider(), nullptr);
    cds->close();
    // Looking up DSP_CUST by name now finds nothing.
    EXPECT_THROW(cds->open(), EDatabaseError); // no provider of that name any more
}

TEST(ClientDataSetFile, SaveAndLoadKeepFieldsRowsBig5TextAndNulls)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("temp2.cds").toStdString();
    TClientDataSet header;
    // Fields Field0 to Field12 are 50-byte strings, and Field13 is 200 bytes, fourteen fields in
    // all.
    for (int i = 0; i <= 12; ++i)
        header.fieldDefs().add("Field" + std::to_string(i), FieldType::String, 50);
    header.fieldDefs().add("Field13", FieldType::String, 200);
    header.createDataSet();
    // edit on the empty dataset inserts, so one record results; the fields left unset stay null.
    header.edit();
    header.fieldByName("Field0")->setAsString(big5("客戶區間商品數量表"));
    header.fieldByName("Field12")->setAsString(big5("標題"));
    header.post();
    header.saveToFile(path);

    TClientDataSet loaded;
    loaded.loadFromFile(path);
    EXPECT_TRUE(loaded.active());
    ASSERT_EQ(loaded.fieldCount(), 14);
    EXPECT_EQ(loaded.fieldDefs().count(), 14);
    EXPECT_EQ(loaded.recordCount(), 1);
    EXPECT_EQ(loaded.fieldByName("Field0")->asString(), big5("客戶區間商品數量表"));
    EXPECT_EQ(loaded.field(13)->size(), 200);
    // These fields were never set, so null must survive the save and load instead of becoming
    // empty text.
    for (int i = 2; i <= 11; ++i)
        EXPECT_TRUE(loaded.field(i)->isNull()) << i;

    // Loaded rows come back after close and open, as there is no provider behind them.
    loaded.close();
    loaded.open();
    EXPECT_EQ(loaded.recordCount(), 1);
}

TEST(ClientDataSetFile, FileErrorsNameThePathAndLeaveTheDataSetAlone)
{
    QTemporaryDir dir;
    TClientDataSet cds;
    createRemarkDataSet(cds);
    cds.append();
    cds.field(0)->setAsString("kept");
    cds.post();

    const std::string missing = dir.filePath("Tarnvik.dat").toStdString();
    // The message quotes the path and appends the system's error text. The failed load leaves the
    // open dataset and its row untouched.
    EXPECT_EQ(messageOf<EFOpenError>([&] { cds.loadFromFile(missing); }),
              "Cannot open file \"" + missing + "\". No such file or directory");
    EXPECT_TRUE(cds.active());
    EXPECT_EQ(cds.field(0)->asString(), "kept");

    const std::string noDir = dir.filePath("missing/temp.cds").toStdString();
    EXPECT_EQ(messageOf<EFCreateError>([&] { cds.saveToFile(noDir); }),
              "Cannot create file \"" + noDir + "\". No such file or directory");

    TClientDataSet closed;
    // A closed dataset has nothing to save, so saveToFile throws.
    EXPECT_THROW(closed.saveToFile(dir.filePath("x.cds").toStdString()), EDatabaseError);
}

TEST(ClientDataSetFile, LoadingIgnoresTheProvider)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("Tarnvik.dat").toStdString();
    DataPacket param;
    param.fields = {{"REP_TITLE", FieldType::String, 50, false}};
    param.rows = {{big5("年度報表")}};
    DatasetFile::save(path, param);

    TDataSetProvider provider; // no source: asking it would fail
    TClientDataSet cds;
    cds.setProvider(&provider);
    // The file alone supplies fields and rows; a call to the provider would throw.
    cds.loadFromFile(path);
    EXPECT_EQ(cds.fieldByName("REP_TITLE")->asString(), big5("年度報表"));
}
