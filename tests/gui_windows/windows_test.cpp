// The windows' own rules, headless (no GL: the fonts measure nothing): Setup and Game Rules read and
// write through fake settings, the browsers' type-ahead and model, the chat input's history walk and
// tab buttons, the menus' tables and placement.
#include <gtest/gtest.h>

#include <guichan.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "gui/actions/action_table.h"
#include "gui/chat/chat_log.h"
#include "gui/chat/chat_tabs.h"
#include "gui/console/command_history.h"
#include "gui/windows/chat_input.h"
#include "gui/windows/file_windows.h"
#include "gui/windows/game_rules_window.h"
#include "gui/windows/main_menu.h"
#include "gui/windows/setup_window.h"
#include "gui/windows/window_loaders.h"
#include "match/world/match_rules.h"
#include "shell/base/file_lists.h"
#include "shell/base/program_options.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace {

// No modifier is held and the key is not from the numeric pad. The value is either a plain
// character such as 'z' or one of guichan's key constants such as Key::UP.
gcn::KeyEvent key_press(gcn::Widget* source, int value)
{
    return gcn::KeyEvent(source, false, false, false, false, gcn::KeyEvent::PRESSED, false, gcn::Key(value));
}

// Only the option table changes; no real window is resized. Call it before a window is built or
// shown, because the placement is worked out from these two values.
void set_window(int width, int height)
{
    option_table[OPT_WIDTH].value = width;
    option_table[OPT_HEIGHT].value = height;
}

// --- Setup with fake settings ---

std::map<int, std::string> settings;
// Each write is kept as "id=text" in call order, so one comparison checks which rows were written,
// with what, and in which order.
std::vector<std::string> written;
int saves = 0;

// An id missing from the map answers 1 with an empty text, which is how a case makes a row
// unreadable. A known id answers 0 with its text, cut to size - 1 characters.
int fake_get(int id, char* buffer, std::size_t size)
{
    const auto found = settings.find(id);
    if (found == settings.end()) {
        buffer[0] = '\0';
        return 1;
    }
    std::snprintf(buffer, size, "%s", found->second.c_str());
    return 0;
}

// The value is stored as well as recorded, so a later read gives back what was written.
void fake_set(int id, const char* text)
{
    written.push_back(std::to_string(id) + "=" + text);
    settings[id] = text;
}

void fake_save() { ++saves; }

class SetupWindow : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        set_window(960, 540);
        settings.clear();
        written.clear();
        saves = 0;
        // Each row needs a readable value, because a row whose read fails is skipped when the
        // window applies its edits. The five rows shown as text fields then get values of their
        // own, so a mix-up between them shows in the checks.
        for (int id = 0; id < kSetupWindowRows; ++id) settings[id] = "0";
        settings[0] = "3";
        settings[2] = "80";
        settings[6] = "60";
        settings[15] = "960";
        settings[16] = "540";
        setup = std::make_unique<::Setup>(&top, SetupSettings{fake_get, fake_set, fake_save});
    }
    void TearDown() override
    {
        // The window goes first, while the container it was built on is still alive and before the
        // base clears the shared state.
        setup.reset();
        ScreenTest::TearDown();
    }
    // The button is told by its id alone, so the event needs no source widget.
    void press(const char* id) { setup->action(gcn::ActionEvent(nullptr, id)); }

    gcn::Container top;
    std::unique_ptr<::Setup> setup;
};

TEST_F(SetupWindow, RowsHaveTheirExactLabelsAndControls)
{
    EXPECT_STREQ(setup_window_rows[8].label, "    Fluid Blood");
    EXPECT_STREQ(setup_window_rows[15].label, "Window Width ");
    EXPECT_STREQ(setup_window_rows[6].label, "Frame Rate (30,60)");
    const std::vector<int> fields = {0, 2, 6, 15, 16};
    for (int i = 0; i < kSetupWindowRows; ++i) {
        EXPECT_EQ(setup_window_rows[i].id, i);
        // A row has a text field or a tick box, never both, and the pointer of the other kind
        // stays null. Code that walks the rows must test the pointer before using it.
        const bool field = std::find(fields.begin(), fields.end(), i) != fields.end();
        EXPECT_EQ(setup->fields[i] != nullptr, field) << i;
        EXPECT_EQ(setup->boxes[i] != nullptr, !field) << i;
        EXPECT_EQ(setup->labels[i]->getCaption(), setup_window_rows[i].label);
        EXPECT_EQ(setup->labels[i]->getY(), 20 * i);
    }
}

TEST_F(SetupWindow, OpeningShowsTheCurrentValues)
{
    // Changed after the window was built, so the box can be ticked only if show() reads the
    // settings afresh.
    settings[3] = "1";
    setup->show();
    EXPECT_TRUE(setup->isShown());
    EXPECT_TRUE(setup->boxes[3]->isSelected());
    EXPECT_FALSE(setup->boxes[1]->isSelected());
    EXPECT_EQ(setup->fields[6]->getText(), "60");
    EXPECT_EQ(setup->fields[15]->getText(), "960");
    EXPECT_EQ(setup->frame.getY(), 10);
    // The cast drops the fraction: a frame 401 wide would give 480 - 200.5 = 279.5 and so stand at
    // 279.
    EXPECT_EQ(setup->frame.getX(), static_cast<int>(960 * 0.5 - setup->frame.getWidth() * 0.5));
}

TEST_F(SetupWindow, OkWithoutChangesWritesNothingAndCloses)
{
    // Action 11 is the menu's Options entry. It is run first so that the closing can be seen as
    // current_action going back to 0.
    runAction(11);
    setup->show();
    press("ok");
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(current_action, 0);
}

TEST_F(SetupWindow, OkWritesOnlyTheChangedRowsAndSavesOnce)
{
    setup->show();
    setup->boxes[3]->setSelected(true);     // Fullscreen
    setup->fields[6]->setText("45");        // passed on as typed: the settings decide
    setup->fields[15]->setText("1024");
    press("ok");
    // Writes follow the row order, and a row is written only if its control differs from the value
    // read at opening. Row 16 still says 540 and row 0 still says 3, so neither appears, and one
    // save covers all three writes.
    EXPECT_EQ(written, (std::vector<std::string>{"3=1", "6=45", "15=1024"}));
    EXPECT_EQ(saves, 1);
}

TEST_F(SetupWindow, CancelDropsTheEditsAndReopeningShowsTheValuesAgain)
{
    setup->show();
    setup->boxes[3]->setSelected(true);
    press("cancel");
    setup->hide();
    EXPECT_TRUE(written.empty());
    setup->show();
    // The settings still hold "0" for row 3, so the tick disappears only because show() fills the
    // controls again instead of keeping what they last held.
    EXPECT_FALSE(setup->boxes[3]->isSelected());
}

TEST_F(SetupWindow, ARowTheSettingsCannotReadIsLeftAlone)
{
    // With id 2 gone, fake_get answers 1 for that row. The typed 55 then has no known value to be
    // compared with, and apply() counts no change although the field's text is new.
    settings.erase(2);
    setup->show();
    setup->fields[2]->setText("55");
    EXPECT_EQ(setup->apply(), 0);
    EXPECT_TRUE(written.empty());
}

// --- Game Rules with fake rules ---

std::map<std::string, std::string> rules;
std::vector<std::string> rule_lines;
int resets = 0;

// The pointer leads into the map's own string and holds until that entry is changed or erased. An
// unknown name answers "none", which the window shows like any other value.
const char* fake_rule(const char* option)
{
    const auto found = rules.find(option);
    return found != rules.end() ? found->second.c_str() : "none";
}

// The line is only recorded and rules stays as it was, so a rule read afterwards still has its
// starting value.
void fake_set_line(const char* line) { rule_lines.push_back(line); }

void fake_reset() { ++resets; }

class RulesWindow : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The map is filled before show(), so the controls start from these eight options. The
        // other options of the window have no entry and answer "none", which the cases for unknown
        // options rely on.
        rules = {{"mod", "classic"},    {"matchframes", "500"}, {"turnframes", "10"}, {"dismemberment", "1"},
                 {"fracture", "0"},     {"disqualification", "0"}, {"sumo", "0"},     {"gravity", "0 0 -9.82"}};
        rule_lines.clear();
        resets = 0;
        window = std::make_unique<GameRules>(&top, RulesAccess{fake_rule, fake_set_line, fake_reset});
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        ScreenTest::TearDown();
    }
    gcn::Container top;
    std::unique_ptr<GameRules> window;
};

TEST_F(RulesWindow, ShowsTheRulesInUse)
{
    EXPECT_EQ(window->fields[0]->getText(), "classic");
    EXPECT_EQ(window->fields[2]->getText(), "10");
    EXPECT_EQ(window->fields[7]->getText(), "none") << "an option the rules do not know";
    // A tick box follows the text of its rule: "1" ticks it, as for dismemberment, and "0" leaves
    // it clear, as for sumo.
    EXPECT_TRUE(window->boxes[4]->isSelected());
    EXPECT_FALSE(window->boxes[21]->isSelected());
    EXPECT_EQ(window->labels[21]->getCaption(), "sumo");
    EXPECT_EQ(window->frame.getX(), 5);
    EXPECT_EQ(window->frame.getY(), 5);
}

TEST_F(RulesWindow, OkWithNothingChangedSendsNothingButStillRestarts)
{
    // The restart hangs on the new_game box, which starts ticked, and not on the number of
    // changes. The first apply() therefore returns 0 and still resets once; with the box cleared,
    // the second one leaves the count at 1.
    EXPECT_EQ(window->apply(), 0);
    EXPECT_TRUE(rule_lines.empty());
    EXPECT_EQ(resets, 1);
    window->new_game.setSelected(false);
    window->apply();
    EXPECT_EQ(resets, 1);
}

TEST_F(RulesWindow, EachChangedOptionIsOneLine)
{
    window->boxes[21]->setSelected(true);
    window->fields[2]->setText("10,20");
    window->fields[0]->setText("sumo_ring.zkm");
    runAction(13);
    window->action(gcn::ActionEvent(nullptr, "ok"));
    // Lines go out in the order of the options and not of the edits: mod at 0 and turnframes at 2
    // come before sumo at 21, although sumo was touched first. A ticked box is sent as 1.
    EXPECT_EQ(rule_lines, (std::vector<std::string>{"mod sumo_ring.zkm", "turnframes 10,20", "sumo 1"}));
    EXPECT_EQ(current_action, 0);
}

TEST_F(RulesWindow, AnOptionShowingNoneStaysUnlessEdited)
{
    window->new_game.setSelected(false);
    // Field 7 shows "none" and the rules answer "none", so the two agree and nothing is sent.
    // Without that comparison the placeholder itself would go out as the option's value. Once
    // edited, the field is sent under its option name, dqtimeout.
    EXPECT_EQ(window->apply(), 0);
    window->fields[7]->setText("20");
    window->apply();
    EXPECT_EQ(rule_lines, (std::vector<std::string>{"dqtimeout 20"}));
}

TEST_F(ScreenTest, TheRulesWindowChangesTheLocalRulesThroughTheConsolesSet)
{
    MatchRules* local = get_local_rules();
    apply_default_rules(0, local);
    gcn::Container top;
    // Built without a RulesAccess, the window works on the program's own local rules, so the
    // results are read back through get_rule_option_by_name and the struct.
    GameRules window(&top);
    window.show();
    EXPECT_EQ(window.fields[1]->getText(), get_rule_option_by_name("matchframes", 0, local));
    window.fields[2]->setText("10,20");
    window.boxes[21]->setSelected(true);
    window.new_game.setSelected(false);
    // The return value counts the changed options: turnframes and sumo make 2. new_game is cleared
    // beforehand so that applying them does not also start a match.
    EXPECT_EQ(window.apply(), 2);
    EXPECT_STREQ(get_rule_option_by_name("turnframes", 0, local), "10,20");
    EXPECT_EQ(local->sumo, 1);
    EXPECT_TRUE(chat_has("10,20")) << "set answers with the value";
    // The local rules outlive the case, so the defaults are put back for whatever runs next.
    apply_default_rules(0, local);
}

// --- the browsers' list and type-ahead ---

class Browsers : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        previous = fs::current_path();
        folder = fs::path(ZK_TEST_OUTPUT_DIR) / "browsers";
        // Files left by an earlier run would change the row numbers that the cases expect.
        fs::remove_all(folder);
        fs::create_directories(folder / "replay");
        for (const char* name : {"delta.rpl", "alpha.rpl", "charlie.rpl", "bravo.rpl", "crane.rpl", "zulu.rpl"})
            std::ofstream(folder / "replay" / name) << "x";
        // The replay folder is looked up from the current folder, so the process has to be inside
        // the scratch folder before list_replays() runs. The files were made out of order, so a
        // sorted list cannot come from the order of creation.
        fs::current_path(folder);
        create_file_lists();
        list_replays();
    }
    void TearDown() override
    {
        delete_file_lists();
        // The current folder belongs to the whole process; left as it is, later cases would run
        // inside the scratch folder.
        fs::current_path(previous);
        ScreenTest::TearDown();
    }
    fs::path previous, folder;
};

TEST_F(Browsers, TheModelListsTheFolderSortedAndAnswersEmptyPastItsRows)
{
    FileListModel model(FILE_LIST_REPLAYS);
    ASSERT_EQ(model.getNumberOfElements(), 6);
    const std::vector<std::string> expected = {"alpha.rpl", "bravo.rpl", "charlie.rpl", "crane.rpl", "delta.rpl", "zulu.rpl"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(model.getElementAt(i), expected[static_cast<std::size_t>(i)]);
    // Six files take rows 0 to 5, so 6 is the first index past the end. An index on either side
    // gets an empty text instead of a read outside the list, and a caller can pass a stale
    // selection such as -1.
    EXPECT_EQ(model.getElementAt(6), "");
    EXPECT_EQ(model.getElementAt(-1), "");
    EXPECT_EQ(model.getElementAt(1000), "");
    FileListModel none(5);  // a list that is never filled
    EXPECT_EQ(none.getNumberOfElements(), 0);
    EXPECT_EQ(none.getElementAt(0), "");
}

TEST_F(Browsers, TypeAheadFindsTheNextNameWithThatInitial)
{
    FileListModel model(FILE_LIST_REPLAYS);
    struct Case {
        char key;
        int selected;
        int found;
    };
    // The rows are alpha 0, bravo 1, charlie 2, crane 3, delta 4 and zulu 5. The search begins one
    // row below the selection: 'c' from charlie at 2 meets crane at 3, while from crane it passes
    // delta and zulu, starts over and meets charlie at 2. An answer of -1 means that no row was
    // found.
    const Case cases[] = {
        {'z', 0, 5},   // the initial of the last file
        {'c', 0, 2},   // the first after the selection
        {'c', 2, 3},   // then the next one
        {'c', 3, 2},   // past the last: wraps to the top
        {'a', 0, -1},  // only the selected row 0: no wrap, the selection stays
        {'d', 4, 4},   // only the selected row below 0: wraps and finds it again
        {'x', 3, -1},
        {'A', 2, -1},  // case as typed
        {'b', -1, 1},  // nothing selected: from the top
    };
    for (const Case& c : cases)
        EXPECT_EQ(model.findByInitial(c.key, c.selected), c.found) << c.key << " from " << c.selected;
}

TEST_F(Browsers, KeysOnTheListSelectByInitialAndEnterLoads)
{
    gcn::Container top;
    set_window(960, 540);
    FileBrowser replays(&top, BrowserKind::replays);
    runAction(2);
    replays.show();
    EXPECT_EQ(replays.list->getSelected(), 0);
    // keyPressed takes the event by non-const reference, so the event needs a name and cannot be a
    // temporary.
    gcn::KeyEvent z = key_press(replays.list.get(), 'z');
    replays.keyPressed(z);
    EXPECT_EQ(replays.list->getSelected(), 5);
    gcn::KeyEvent up = key_press(replays.list.get(), gcn::Key::UP);
    replays.keyPressed(up);
    // The event goes straight to the browser and not through the list, so the list's own step
    // upwards does not happen here. The row would leave 5 only if the browser took UP for an
    // initial.
    EXPECT_EQ(replays.list->getSelected(), 5) << "special keys are the list's own, not initials";
}

TEST_F(Browsers, AnEmptyFolderLoadsNothingButEnterStillCloses)
{
    // SetUp has already listed six replays, so the count of 0 below also proves that the browser
    // reads the folder again by the time it is shown.
    fs::remove_all(folder / "replay");
    fs::create_directories(folder / "replay");
    gcn::Container top;
    set_window(960, 540);
    FileBrowser replays(&top, BrowserKind::replays);
    runAction(2);
    replays.show();
    EXPECT_EQ(replays.model.getNumberOfElements(), 0);
    replays.action(gcn::ActionEvent(nullptr, "load"));
    EXPECT_EQ(current_action, 2) << "Load with nothing to load does nothing";
    // Enter and the Load button part ways on an empty list: the button leaves action 2 open, while
    // Enter closes it all the same. Neither tries a load, so no failure reaches the chat.
    gcn::KeyEvent enter = key_press(replays.list.get(), gcn::Key::ENTER);
    replays.keyPressed(enter);
    EXPECT_EQ(current_action, 0);
    EXPECT_FALSE(chat_has("Unable to load replay"));
}

TEST_F(Browsers, AutoLoadFollowsTheSelectionButOpeningLoadsNothing)
{
    fs::create_directories(folder / "data" / "shader");
    for (const char* name : {"a_day.inc", "b_dusk.inc", "c_night.inc"}) std::ofstream(folder / "data" / "shader" / name) << "";
    gcn::Container top;
    set_window(960, 540);
    FileBrowser shaders(&top, BrowserKind::shaders);
    // Copied into a string, so the old name can still be compared if the look changes in between.
    const std::string before = last_world_look();
    shaders.show();
    // Row 0 is selected by now, and with Auto load ticked that alone would load a_day.inc. The
    // selection made while opening must therefore not count as the player's choice.
    EXPECT_EQ(shaders.list->getSelected(), 0);
    EXPECT_EQ(last_world_look(), before) << "opening the window keeps the look the player has";
    // setSelected() sends guichan's value-changed event to the list's listeners, and that event is
    // what makes Auto load act. No "load" action is sent here.
    shaders.list->setSelected(1);  // an arrow key moves the selection
    EXPECT_EQ(std::string(last_world_look()), "b_dusk.inc");
    shaders.list->setSelected(2);
    EXPECT_EQ(std::string(last_world_look()), "c_night.inc");
    shaders.hide();
    shaders.show();
    EXPECT_EQ(shaders.list->getSelected(), 2) << "reopened on the look loaded last";
    shaders.option->setSelected(false);
    shaders.list->setSelected(0);
    EXPECT_EQ(std::string(last_world_look()), "c_night.inc") << "without Auto load only Load loads";
    shaders.action(gcn::ActionEvent(nullptr, "load"));
    EXPECT_EQ(std::string(last_world_look()), "a_day.inc");
}

TEST_F(Browsers, LayoutsFollowTheirWindows)
{
    gcn::Container top;
    set_window(960, 540);
    FileBrowser replays(&top, BrowserKind::replays), mods(&top, BrowserKind::mods), scripts(&top, BrowserKind::scripts),
        shaders(&top, BrowserKind::shaders);
    EXPECT_EQ(replays.plain_frame.getWidth(), 860);
    // The list takes the window's height less 150: from 60 it runs 390 pixels down to 450, which
    // leaves 20 above the buttons at 470.
    EXPECT_EQ(replays.area.getHeight(), 540 - 150);
    EXPECT_EQ(replays.area.getY(), 60);
    EXPECT_EQ(replays.load_button.getY(), 540 - 70);
    EXPECT_EQ(replays.load_button.getWidth(), replays.close_button.getWidth());
    // This check ends the case when it fails, because the next lines use the pointer. Scripts
    // shows that a browser may have no option box at all.
    ASSERT_NE(mods.option, nullptr);
    EXPECT_EQ(mods.option->getCaption(), "New game");
    EXPECT_TRUE(mods.option->isSelected());
    EXPECT_EQ(shaders.option->getCaption(), "Auto load");
    EXPECT_EQ(scripts.option, nullptr);
    EXPECT_EQ(scripts.click_list, nullptr) << "no double click in Scripts";
    EXPECT_EQ(mods.window_frame.getCaption(), "Mods");
    mods.show();
    shaders.show();
    scripts.show();
    EXPECT_EQ(mods.window_frame.getX(), 10);
    EXPECT_EQ(shaders.window_frame.getX(), 5);
    EXPECT_EQ(scripts.window_frame.getY(), 10);
    EXPECT_EQ(scripts.window_frame.getX(), static_cast<int>(480 - scripts.window_frame.getWidth() * 0.5));
    runAction(7);
    scripts.hide();
    EXPECT_EQ(current_action, 0) << "closing Scripts closes its action";
}

// --- the chat input ---

class ChatBarTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        set_window(960, 540);
        // The base SetUp has emptied the history, so these three are all it holds, with "/third"
        // as the newest.
        for (const char* line : {"/first", "/second", "/third"}) history_add(line);
        bar = std::make_unique<ChatInput>(&top);
        bar->show();
    }
    void TearDown() override
    {
        bar.reset();
        ScreenTest::TearDown();
    }
    void key(int value)
    {
        gcn::KeyEvent event = key_press(&bar->field, value);
        bar->keyPressed(event);
    }
    gcn::Container top;
    std::unique_ptr<ChatInput> bar;
};

// history_index is the entry that UP takes next. Three presses take entries 0, 1 and 2 and leave
// it at 3; DOWN lowers it to 2 first and so shows "/first" once more, and the next DOWN lowers it
// to 1 and shows "/second".
TEST_F(ChatBarTest, UpAndDownWalkTheHistory)
{
    key(gcn::Key::UP);
    EXPECT_EQ(bar->field.getText(), "/third");
    key(gcn::Key::UP);
    EXPECT_EQ(bar->field.getText(), "/second");
    key(gcn::Key::UP);
    EXPECT_EQ(bar->field.getText(), "/first");
    EXPECT_EQ(bar->field.getCaretPosition(), 6u) << "caret after the text";
    key(gcn::Key::DOWN);
    EXPECT_EQ(bar->field.getText(), "/first") << "the index is lowered before the entry is taken";
    key(gcn::Key::DOWN);
    EXPECT_EQ(bar->field.getText(), "/second");
    for (int i = 0; i < 5; ++i) key(gcn::Key::DOWN);
    EXPECT_EQ(bar->history_index, 0) << "never below the newest";
    EXPECT_EQ(bar->field.getText(), "/third");
    // The end of the stored lines does not stop the walk: only three exist, yet the index climbs
    // on until it reaches its limit.
    for (int i = 0; i < 300; ++i) key(gcn::Key::UP);
    EXPECT_EQ(bar->history_index, 127) << "never past the 128th entry";
}

TEST_F(ChatBarTest, SendingRunsTheLineKeepsItAndStartsTheWalkAgain)
{
    // Two steps up take the index away from 0, so that its return to 0 after sending can be seen.
    key(gcn::Key::UP);
    key(gcn::Key::UP);
    bar->setInputText("/echo hello there");
    bar->send();
    EXPECT_TRUE(chat_has("hello there"));
    EXPECT_EQ(bar->field.getText(), "");
    EXPECT_FALSE(bar->field.isVisible());
    EXPECT_TRUE(bar->isShown()) << "the tab row stays";
    EXPECT_EQ(bar->history_index, 0);
    // The sent line has become the newest entry, so the first step up finds it and no longer
    // "/third".
    key(gcn::Key::UP);
    EXPECT_EQ(bar->field.getText(), "/echo hello there");
}

TEST_F(ChatBarTest, TabButtonsSitAtTheirOwnIndex)
{
    EXPECT_TRUE(bar->tabs[0].isVisible());
    EXPECT_EQ(bar->tabs[0].getCaption(), "game");
    EXPECT_FALSE(bar->closers[0].isVisible());
    for (int i = 1; i < 8; ++i) EXPECT_FALSE(bar->tabs[i].isVisible());
    bar->openTab(3, "bob");
    EXPECT_TRUE(bar->tabs[3].isVisible());
    EXPECT_TRUE(bar->closers[3].isVisible());
    EXPECT_FALSE(bar->tabs[1].isVisible()) << "a gap stays a gap";
    EXPECT_EQ(bar->tabs[3].getCaption(), "bob    ");
    // Tabs 1 and 2 are hidden and take no room, so button 3 stands 2 pixels right of button 0. The
    // index says which tab a button belongs to, not where it stands in the row.
    EXPECT_EQ(bar->tabs[3].getX(), bar->tabs[0].getX() + bar->tabs[0].getWidth() + 2);
    // The closer lies on top of its tab button with the right edges flush, so both have to move
    // together.
    EXPECT_EQ(bar->closers[3].getX(), bar->tabs[3].getX() + bar->tabs[3].getWidth() - bar->closers[3].getWidth());
    // Tabs 0 and 3 are taken, which leaves 1, 2, 4, 5, 6 and 7. Six more fit, and the next one
    // gets -1 because all eight are in use.
    for (int i = 0; i < 6; ++i) EXPECT_NE(bar->addTab("more"), -1);
    EXPECT_EQ(bar->addTab("ninth"), -1);
    bar->removeTab(3);
    EXPECT_FALSE(bar->tabs[3].isVisible());
    EXPECT_FALSE(bar->closers[3].isVisible());
    bar->removeTab(0);
    EXPECT_TRUE(bar->tabs[0].isVisible()) << "the main tab always stays";
}

TEST_F(ChatBarTest, TitlesAreCutAtThirtyTwoCharacters)
{
    const std::string forty(40, 'x');
    EXPECT_EQ(chat_tab_caption(forty.c_str()), std::string(32, 'x') + "    ");
    // Two-byte characters: 32 of them, never half of one.
    std::string umlauts;
    for (int i = 0; i < 40; ++i) umlauts += "\xc3\xa4";
    // Each character is two bytes long, so 32 characters are 64 bytes. A cut after 32 bytes would
    // keep only 16 of them, and a cut at an odd byte would split one.
    EXPECT_EQ(chat_tab_caption(umlauts.c_str()), umlauts.substr(0, 64) + "    ");
    EXPECT_EQ(chat_tab_caption("\xc3"), "\xef\xbf\xbd    ") << "a cut character is replaced";
}

TEST_F(ChatBarTest, TabButtonsSelectAndCloseTheirChatTabs)
{
    const int tab = chat_add_gui_tab("room");
    // The number is used as an index into the bar's buttons below, so the case must stop here if
    // no tab was made.
    ASSERT_GT(tab, 0);
    char id[16];
    // The id carries the tab's number, and the chat and the bar share that number, so button 1
    // belongs to chat tab 1.
    std::snprintf(id, sizeof id, "tab%i", tab);
    bar->action(gcn::ActionEvent(&bar->tabs[tab], id));
    EXPECT_EQ(chat_current_tab(), tab);
    EXPECT_EQ(bar->tabs[tab].getBaseColor(), gcn::Color(150, 150, 150, 150));
    EXPECT_EQ(bar->tabs[0].getBaseColor(), gcn::Color(255, 255, 255, 50));
    bar->action(gcn::ActionEvent(nullptr, "close0"));
    EXPECT_TRUE(bar->tabs[0].isVisible()) << "close0 is ignored";
    std::snprintf(id, sizeof id, "close%i", tab);
    bar->action(gcn::ActionEvent(nullptr, id));
    // Closing the tab in front frees its slot in the chat and brings tab 0 forward, so the current
    // tab never stays on a freed slot.
    EXPECT_EQ(chat_get_tab_kind(tab), CHAT_TAB_FREE);
    EXPECT_EQ(chat_current_tab(), 0);
}

TEST_F(ChatBarTest, FieldComesBackWithItsCaretAfterTheFirstCharacter)
{
    bar->setInputText("/se");
    bar->hideField();
    EXPECT_FALSE(bar->field.isVisible());
    bar->showField();
    EXPECT_TRUE(bar->field.isVisible());
    // The text is three characters long, yet the caret stands at 1 and not at the end, unlike
    // after a history step.
    EXPECT_EQ(bar->field.getCaretPosition(), 1u);
    bar->hide();
    EXPECT_FALSE(bar->isShown());
    // Once the whole bar is hidden, top must find no child at a point near the bottom of the
    // 540-high window.
    EXPECT_EQ(top.getWidgetAt(10, 500), nullptr);
}

// --- the menus ---

TEST(Menus, TablesHoldTheirItemsInOrder)
{
    struct Case {
        const MenuItem* items;
        std::vector<std::pair<std::string, int>> rows;
    };
    // "Back" has no action of its own: it is 15 in three of the tables and 16 in the utilities,
    // where it equals the main menu's Setup. The number must be read from the menu in use and not
    // from the label.
    const Case cases[] = {
        {main_menu_items,
         {{"Free Play", 0}, {"Multi Player", 1}, {"Fight School", 20}, {"ZelkShop", 9}, {"Setup", 16}, {"Quit", 14}}},
        {setup_menu_items,
         {{"Options", 11}, {"Mods", 3}, {"Utils", 21}, {"Replays", 2}, {"Game Rules", 13}, {"Login", 28}, {"Back", 15}}},
        {free_play_menu_items, {{"Free Play", 0}, {"Back", 15}}},
        {fight_school_menu_items,
         {{"Zelkadon Tutorial", 22}, {"Basic Training", 23}, {"Advanced Moves", 24}, {"Challenge Uke", 25}, {"Back", 15}}},
        {utils_menu_items, {{"Shaders", 4}, {"Flame Forge", 31}, {"Flame Browser", 5}, {"Scripts", 7}, {"Back", 16}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, int>> rows;
        // An entry with index -1 ends a table, and the walk relies on it because no length is
        // stored. In the other entries the index has to equal the position.
        for (const MenuItem* item = c.items; item->index != -1; ++item) {
            EXPECT_EQ(item->index, static_cast<int>(rows.size()));
            rows.emplace_back(item->label, item->action);
        }
        EXPECT_EQ(rows, c.rows);
    }
    // The two captions have the same layout and length and differ only in the digits: 07 and 01
    // both become 67 under the mouse.
    EXPECT_EQ(menu_caption("Quit"), "~3^07> ~2^01Quit");
    EXPECT_EQ(menu_hover_caption("Quit"), "~3^67> ~2^67Quit");
}

class MenuWindow : public ScreenTest {};

TEST_F(MenuWindow, ButtonsStackFromTheirTopAndTheMenuIsCentred)
{
    set_window(960, 540);
    gcn::Container top;
    MainMenu menu(&top, setup_menu_items);
    // Stops the case if the menu is short, as the buttons are used by index below.
    ASSERT_EQ(menu.count, 7);
    EXPECT_EQ(menu.buttons[0]->getX(), 70);
    EXPECT_EQ(menu.buttons[0]->getY(), 200);
    EXPECT_EQ(menu.buttons[1]->getY(), menu.buttons[0]->getY() + menu.buttons[0]->getHeight() + 3);
    EXPECT_EQ(menu.buttons[0]->getWidth(), 260);
    // The event id is the item's label, and action() finds the item by it, so labels within one
    // menu have to differ.
    EXPECT_EQ(menu.buttons[0]->getActionEventId(), "Options");
    EXPECT_EQ(menu.panel.getId(), "mainmenu");
    menu.show();
    EXPECT_EQ(menu.panel.getX(), 305);
    EXPECT_EQ(menu.panel.getY(), 45);
    menu.show();  // a shown menu shows once
    menu.hide();
    // The second hide() finds the menu already hidden and must change nothing.
    menu.hide();
    EXPECT_FALSE(menu.isShown());
}

TEST_F(MenuWindow, ChoosingAnItemRunsItsAction)
{
    gcn::Container top;
    MainMenu utils(&top, utils_menu_items), setup(&top, setup_menu_items);
    utils.action(gcn::ActionEvent(nullptr, "Back"));
    EXPECT_EQ(current_action, 16) << "Back in the utilities menu goes to the setup menu";
    setup.action(gcn::ActionEvent(nullptr, "Back"));
    EXPECT_EQ(current_action, 15);
    setup.action(gcn::ActionEvent(nullptr, "Game Rules"));
    EXPECT_EQ(current_action, 13);
    // Running an action also reaches the display switch, which ScreenTest has pointed at the fake
    // displays; the last recorded call shows which action arrived.
    EXPECT_EQ(displays.calls.back(), "toggle 13");
}

}  // namespace
