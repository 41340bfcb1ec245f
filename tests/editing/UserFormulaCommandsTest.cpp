/*
 * Tests the add, modify and delete commands against FakeHost, which plays the main window. It
 * holds the AppState whose CustomFormulaLines the commands edit and answers confirmations through
 * a ScriptedPrompter. It also runs a scripted dialog function in place of the add/modify dialog
 * and logs every host call in order. The checks cover the custom lines written, the call order
 * edit, save, share, open, select, and the type code and list presets handed to the dialog. They
 * also check that a conversion or save error stops the command before anything later happens.
 */
#include "data/AppState.h"
#include "editing/UserFormulaCommands.h"
#include "platform/AppError.h"
#include "platform/Prompter.h"
#include "editing/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Records what the commands ask of the window, in order.
class FakeHost : public UserFormulaHost {
public:
    AppState state;
    ScriptedPrompter prompts;
    // By default the dialog is accepted with the entry left exactly as the commands preset it.
    std::function<bool(FormulaEntry &, bool)> dialog = [](FormulaEntry &, bool) { return true; };
    // When set, the save throws AppError after logging "save" and before taking a snapshot, as a
    // failed write would.
    bool saveFails = false;
    QStringList calls;
    // One snapshot of CustomFormulaLines per successful save, so tests can count writes and see
    // what each one held.
    QList<QStringList> saved;
    // Copy of the entry as the commands preset it, taken before the dialog function changes
    // anything.
    FormulaEntry lastPreset;

    AppState &appState() override { return state; }
    Prompter &prompter() override { return prompts; }
    void saveCustomFormulaLines() override
    {
        calls << "save";
        if (saveFails)
            throw AppError(QStringLiteral("Permission denied"));
        saved << state.CustomFormulaLines;
    }
    bool editFormula(FormulaEntry &entry, bool modify) override
    {
        calls << (modify ? "edit modify" : "edit add");
        lastPreset = entry;
        return dialog(entry, modify);
    }
    void shareFormula(const FormulaEntry &) override { calls << "share"; }
    void openFormulaDatabase() override { calls << "open"; }
    bool selectProvince(const QString &name) override { calls << "province " + name; return true; }
    bool selectCity(const QString &name) override { calls << "city " + name; return true; }
    bool selectFormulaById(const QString &id) override { calls << "formula " + id; return true; }
    void refreshProvince() override { calls << "refresh"; }
    QString selectedProvince() const override { return state.InputData.Province; }
    QString selectedCity() const override { return state.InputData.City; }
    QString selectedFormulaText() const override { return QStringLiteral("公式二 自定义"); }
};

// Returns a dialog function that accepts after typing the given place and four fixed parameters,
// leaving the list indices as preset.
std::function<bool(FormulaEntry &, bool)> typeIn(const QString &province, const QString &city)
{
    return [=](FormulaEntry &e, bool) {
        e.province = province;
        e.city = city;
        e.a1 = "2011";
        e.c = "0.811";
        e.b = "8";
        e.n = "0.711";
        return true;
    };
}

} // namespace

class UserFormulaCommandsTest : public testing::Test {
protected:
    // Makes the fixture's formula the one shown for 广东/广州, with fixed a1, b, n and display text;
    // the caller picks the id, the type code and which of c and a1c holds the second parameter.
    void showFormula(const QString &id, qint32 type, const QString &c, const QString &a1c)
    {
        formula.id = id;
        formula.Formula_Type = type;
        formula.a1 = "10.5";
        formula.c = c;
        formula.a1c = a1c;
        formula.b = "12";
        formula.n = "0.7";
        formula.A_显示公式 = QStringLiteral("q=10.5(1+0.8lgP)/(t+12)^0.7");
        // The state keeps only a pointer, so formula must live as long as the host; both are
        // fixture members.
        host.state.CurrentFormula = &formula;
        host.state.InputData.Province = QStringLiteral("广东");
        host.state.InputData.City = QStringLiteral("广州");
    }
    FakeHost host;
    UserFormulaCommands commands{host};
    TFormulaObject formula;
};

TEST_F(UserFormulaCommandsTest, AddWritesTheNextIdsAndSelectsTheNewFormula)
{
    // The blanks around the place are trimmed before writing; with an empty file the first user id
    // is 50001, and the default list items give type 4369.
    host.dialog = typeIn(" 某省 ", " 某市 ");
    commands.buttonAddClick(UserFormulaCommands::AddTag);
    EXPECT_EQ(host.state.CustomFormulaLines, QStringList{"50001|某省|某市|4369|2011|0.811||8|0.711"});
    EXPECT_EQ(host.calls, (QStringList{"edit add", "save", "open", "province 某省", "city 某市", "formula 50001"}));
    EXPECT_TRUE(host.lastPreset.placeEditable);

    // 50001 is now the last line of the file: the next add still finds it.
    commands.buttonAddClick(UserFormulaCommands::AddTag);
    EXPECT_EQ(host.state.CustomFormulaLines.value(1).section('|', 0, 0), "50002");
    EXPECT_EQ(host.calls.last(), "formula 50002");
}

TEST_F(UserFormulaCommandsTest, CancelWritesAndRefreshesNothing)
{
    host.state.CustomFormulaLines = {"// keep"};
    // A dialog returning false ends the command right after it: no save and no refresh.
    host.dialog = [](FormulaEntry &, bool) { return false; };
    commands.buttonAddClick(UserFormulaCommands::AddTag);
    EXPECT_EQ(host.state.CustomFormulaLines, QStringList{"// keep"});
    EXPECT_EQ(host.calls, QStringList{"edit add"});
}

TEST_F(UserFormulaCommandsTest, ModifyingAnMmPerHourFormulaKeepsItsTypeAndId)
{
    // 0x32 | 0x100 | 0x2000 is 50 + 256 + 8192, read back as unit 2, style 0 and log 1; modify
    // keeps the place fixed and writes the same code and id back, with c in the sixth field.
    const qint32 type = 0x32 | 0x100 | 0x2000;
    showFormula("17", type, "0.8", "");
    commands.buttonAddClick(UserFormulaCommands::ModifyTag);
    EXPECT_EQ(host.lastPreset.unitIndex, 2);
    EXPECT_EQ(host.lastPreset.styleIndex, 0);
    EXPECT_EQ(host.lastPreset.logIndex, 1);
    EXPECT_FALSE(host.lastPreset.placeEditable);
    EXPECT_EQ(host.lastPreset.province, "广东");
    EXPECT_EQ(host.state.CustomFormulaLines,
              QStringList{QString("17|广东|广州|%1|10.5|0.8||12|0.7").arg(50 + 256 + 8192)});
    EXPECT_EQ(host.calls.last(), "formula 17");
}

TEST_F(UserFormulaCommandsTest, StyleTwoModifiedAsStyleOneWritesA1cAsC)
{
    // 0x11 | 0x200 | 0x1000 presets style 1, and the dialog sees a1c 1650 as its c; switching to
    // style 0 moves 1650 to the sixth field, empties the seventh and changes the code to 17 + 256
    // + 4096 = 4369.
    showFormula("50004", 0x11 | 0x200 | 0x1000, "", "1650");
    host.dialog = [](FormulaEntry &e, bool modify) {
        EXPECT_TRUE(modify);
        EXPECT_EQ(e.c, "1650");
        EXPECT_EQ(e.styleIndex, 1);
        e.styleIndex = 0;
        return true;
    };
    commands.buttonAddClick(UserFormulaCommands::ModifyTag);
    EXPECT_EQ(host.state.CustomFormulaLines, QStringList{"50004|广东|广州|4369|10.5|1650||12|0.7"});
}

TEST_F(UserFormulaCommandsTest, ListsWhoseTestsFailAreKeptByTheDialog)
{
    // 0x2 matches no unit and no log bit is set, so those two lists get KeepIndex, while 0x100
    // still gives style 0.
    showFormula("3", 0x2 | 0x100, "1", "");
    host.dialog = [](FormulaEntry &, bool) { return false; };
    commands.buttonAddClick(UserFormulaCommands::ModifyTag);
    EXPECT_EQ(host.lastPreset.unitIndex, FormulaEntry::KeepIndex);
    EXPECT_EQ(host.lastPreset.logIndex, FormulaEntry::KeepIndex);
    EXPECT_EQ(host.lastPreset.styleIndex, 0);
}

TEST_F(UserFormulaCommandsTest, ConversionErrorsWriteNothing)
{
    struct Case { const char *name; QStringList lines; int tag; QString id; };
    const Case cases[] = {
        {"bad line in id scan", {"x1|P|C|4369|1|1||1|1"}, UserFormulaCommands::AddTag, "1"},
        {"bad id of the formula shown", {}, UserFormulaCommands::ModifyTag, "5a"},
    };
    // Each case uses its own host and commands so no state leaks between cases: the add case fails
    // scanning the first field x1 for the next id, and the modify case fails parsing the shown id
    // 5a.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost h;
        UserFormulaCommands cmd(h);
        TFormulaObject f;
        f.id = c.id;
        h.state.CurrentFormula = &f;
        h.state.CustomFormulaLines = c.lines;
        h.dialog = typeIn("P", "C");
        // The error leaves buttonAddClick, with the lines unchanged and no save logged.
        EXPECT_THROW(cmd.buttonAddClick(c.tag), AppError);
        EXPECT_EQ(h.state.CustomFormulaLines, c.lines);
        EXPECT_FALSE(h.calls.contains("save"));
    }
}

TEST_F(UserFormulaCommandsTest, AFailedSaveStopsBeforeTheRefreshAndKeepsTheLine)
{
    // The new line is appended in memory before the save throws, and nothing after the save runs.
    host.saveFails = true;
    host.dialog = typeIn("P", "C");
    EXPECT_THROW(commands.buttonAddClick(UserFormulaCommands::AddTag), AppError);
    EXPECT_EQ(host.state.CustomFormulaLines.size(), 1);
    EXPECT_EQ(host.calls, (QStringList{"edit add", "save"}));
}

TEST_F(UserFormulaCommandsTest, ShareComesAfterTheSaveAndBeforeTheRefresh)
{
    // The dialog function also turns on sharing; share is logged only after the save succeeded and
    // before the database is reopened.
    host.dialog = [](FormulaEntry &e, bool) {
        typeIn("P", "C")(e, false);
        e.share = true;
        return true;
    };
    commands.buttonAddClick(UserFormulaCommands::AddTag);
    EXPECT_EQ(host.calls.mid(0, 4), (QStringList{"edit add", "save", "share", "open"}));
}

TEST_F(UserFormulaCommandsTest, DeleteAsksWithTheFormulaAndItsDisplayText)
{
    showFormula("50002", 4369, "0.8", "");
    // The prompt, recorded as caption:text, names the place and the selected formula text, then
    // shows the display formula between CRLF breaks; answering no leaves the lines untouched and
    // calls nothing on the host.
    host.prompts.answer = false;
    host.state.CustomFormulaLines = {"50002|广东|广州|4369|10.5|0.8||12|0.7"};
    commands.Menu_DelCurrentFormulaClick();
    ASSERT_EQ(host.prompts.asked.size(), 1);
    EXPECT_EQ(host.prompts.asked.first().toStdString(),
              "确认:即将删除\"广东-广州 公式二 自定义\"\r\nq=10.5(1+0.8lgP)/(t+12)^0.7\r\n是否确定？");
    EXPECT_EQ(host.state.CustomFormulaLines.size(), 1);
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(UserFormulaCommandsTest, DeleteRemovesUserLinesAndHidesDatabaseIds)
{
    struct Case { const char *name; QString id; QStringList before; QStringList after; int saves; };
    const Case cases[] = {
        {"user formula: its line goes, nothing hidden", "50002",
         {"// mine", "50001|广东|广州|4369|1|1||1|1", "", "50002|广东|广州|4369|1|1||1|1"},
         {"// mine", "50001|广东|广州|4369|1|1||1|1", ""}, 1},
        {"database formula with hidden ids", "5", {"0|12|37"}, {"0|12|37|5"}, 1},
        {"modified twice: every version goes", "5",
         {"5|广东|广州|4369|1|1||1|1", "// note", "5|广东|广州|4369|2|2||2|2", "5|广西|南宁|4369|1|1||1|1"},
         {"// note", "5|广西|南宁|4369|1|1||1|1", "0|5"}, 2},
        {"empty file", "5", {}, {"0|5"}, 1},
    };
    // 50002 only loses its line. Database id 5 is appended to the existing hidden-ids line. With
    // two versions of 5 for this place both go, the 广西 line stays and a new 0|5 line is added,
    // which takes two saves. An empty file gains 0|5. Every case ends with a refresh, and the last
    // save holds the final lines.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost h;
        UserFormulaCommands cmd(h);
        TFormulaObject f;
        f.id = c.id;
        h.state.CurrentFormula = &f;
        h.state.InputData.Province = QStringLiteral("广东");
        h.state.InputData.City = QStringLiteral("广州");
        h.state.CustomFormulaLines = c.before;
        cmd.Menu_DelCurrentFormulaClick();
        EXPECT_EQ(h.state.CustomFormulaLines, c.after);
        EXPECT_EQ(h.saved.size(), c.saves);
        EXPECT_EQ(h.saved.last(), c.after);
        EXPECT_EQ(h.calls.last(), "refresh");
    }
}

TEST_F(UserFormulaCommandsTest, ModifyThenDeleteADatabaseFormula)
{
    // Modifying database formula 5 appends its line; deleting it then removes that line and adds 5
    // to the existing 0|12 line.
    host.state.CustomFormulaLines = {"0|12"};
    showFormula("5", 4369, "0.8", "");
    commands.buttonAddClick(UserFormulaCommands::ModifyTag);
    EXPECT_EQ(host.state.CustomFormulaLines, (QStringList{"0|12", "5|广东|广州|4369|10.5|0.8||12|0.7"}));
    commands.Menu_DelCurrentFormulaClick();
    EXPECT_EQ(host.state.CustomFormulaLines, QStringList{"0|12|5"});
}
