// The GUI manager on a real GL context (SDL window, Mesa under Xvfb) with the program's real wiring:
// SDL events go through the event pump to the game's callbacks and the GUI, windows open and draw
// their labels (read back pixel by pixel), clicks and keys walk the menus, load a replay, write the
// setup file and send a chat line, and video-mode changes rebuild everything with the window still open.
#include "gl_screens_fixture.h"

namespace {

TEST_F(GuiScreens, TheMainMenuOpensCentredAndShowsItsCaptions)
{
    // Starts 70 right of and 200 below the panel's expected corner. Counting it before the menu
    // opens proves that the later ink comes from the menu.
    const Box captions{305 + 70, 45 + 200, 260, 120};
    frame();
    EXPECT_EQ(count(captions, ink), 0) << "nothing before the menu opens";
    runAction(15);
    frame();
    ASSERT_TRUE(gui_manager->main_menu->isShown());
    EXPECT_EQ(box_of(gui_manager->main_menu->panel).x, 305);
    EXPECT_EQ(box_of(gui_manager->main_menu->panel).y, 45);
    // The first button's caption: white label letters, nothing drawn right of the longest label.
    const Box first = box_of(*gui_manager->main_menu->buttons[0]);
    EXPECT_GT(count(first, bright), 40);
    EXPECT_EQ(count({first.x + 200, first.y, 60, first.h}, bright), 0);
    EXPECT_GT(count(captions, bright), 300);
}

// current_action names the open window: 15 is the main menu, 16 setup, 21 utils and 0 the game. A
// click goes one level down and hides the parent, and each Escape goes one level up, so the path
// back is 21, 16, 15, 0.
TEST_F(GuiScreens, ClicksAndEscapeWalkTheMenus)
{
    runAction(15);
    frame();
    click_widget(*gui_manager->main_menu->buttons[4]);  // "Setup"
    EXPECT_EQ(current_action, 16);
    EXPECT_TRUE(gui_manager->setup_menu->isShown());
    EXPECT_FALSE(gui_manager->main_menu->isShown());
    click_widget(*gui_manager->setup_menu->buttons[2]);  // "Utils"
    EXPECT_EQ(current_action, 21);
    EXPECT_TRUE(gui_manager->utils_menu->isShown());
    key(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(current_action, 16);
    EXPECT_TRUE(gui_manager->setup_menu->isShown());
    EXPECT_FALSE(gui_manager->utils_menu->isShown());
    key(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(current_action, 15);
    key(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(current_action, 0);
    EXPECT_FALSE(gui_manager->main_menu->isShown());
    // Leaving the last menu must also hand the view back to the game, not just hide the panel.
    EXPECT_EQ(game_view_active, 1);
}

TEST_F(GuiScreens, ReplaysListsTheSortedFolderAndADoubleClickPlaysOne)
{
    // Saved out of order, so a list in order of creation would fail the checks below.
    save_replays({"b_second", "a_first", "c_third"});
    runAction(16);
    frame();
    click_widget(*gui_manager->setup_menu->buttons[3]);  // "Replays"
    ASSERT_EQ(current_action, 2);
    FileBrowser& replays = *gui_manager->replays;
    ASSERT_TRUE(replays.isShown());
    ASSERT_EQ(replays.model.getNumberOfElements(), 3);
    EXPECT_EQ(replays.model.getElementAt(0), "a_first.rpl");
    EXPECT_EQ(replays.model.getElementAt(1), "b_second.rpl");
    EXPECT_EQ(replays.model.getElementAt(2), "c_third.rpl");
    // The names are drawn in the list: dark letters on the light list background.
    const Box list = box_of(*replays.list);
    const int row = static_cast<int>(replays.list->getRowHeight());
    EXPECT_GT(count({list.x, list.y, 200, 3 * row}, dark), 30);
    // Reads the fifth row, which three replays leave empty, so the dark pixels counted above can't
    // come from the list's background.
    EXPECT_EQ(count({list.x, list.y + 4 * row, 200, row}, dark), 0);

    // Cleared first, so that a replay mode and fight name found later can only come from the
    // double click.
    get_client_state()->replay_mode = 0;
    set_fight_name("none");
    // The middle of the second row: with a row height of 16 this is 24 below the list's top,
    // inside 16 to 31.
    const int row_y = list.y + row + row / 2;
    // The tick is set by hand instead of waiting: 1000 for the first click and 1200 for the second
    // put them 200 apart, close enough for a double click.
    get_client_state()->frame_tick = 1000;
    click(list.x + 20, row_y);
    EXPECT_EQ(replays.list->getSelected(), 1);
    EXPECT_EQ(current_action, 2) << "a single click only selects";
    EXPECT_EQ(get_client_state()->replay_mode, 0);
    get_client_state()->frame_tick = 1200;
    click(list.x + 20, row_y);
    EXPECT_EQ(current_action, 0) << "the double click closed the window";
    EXPECT_FALSE(replays.isShown());
    EXPECT_NE(get_client_state()->replay_mode, 0) << "and plays the replay";
    EXPECT_STREQ(get_client_state()->fight_name, "b_second");
}

TEST_F(GuiScreens, SetupsOkWritesTheSetupFile)
{
    // Removes a file left by another test, so the text read at the end was written by this OK
    // click.
    fs::remove("default.cfg");
    runAction(16);
    frame();
    click_widget(*gui_manager->setup_menu->buttons[0]);  // "Options"
    ASSERT_EQ(current_action, 11);
    ::Setup& setup = *gui_manager->setup;
    ASSERT_TRUE(setup.isShown());
    gcn::TextField& volume = *setup.fields[2];
    click_widget(volume);
    key(SDLK_END);
    // Empties the field from its end. Four presses cover values of up to four characters: one such
    // as 100 needs three, and the spare press finds nothing to delete.
    for (int i = 0; i < 4; ++i) key(SDLK_BACKSPACE);
    type("55");
    EXPECT_EQ(volume.getText(), "55");
    EXPECT_EQ(current_action, 11) << "the keys typed into the field do nothing else";
    click_widget(setup.ok_button);
    EXPECT_EQ(current_action, 0);
    EXPECT_FALSE(setup.isShown());
    std::ifstream file("default.cfg");
    std::stringstream text;
    text << file.rdbuf();
    // The quotes are part of the search, so a leftover such as "155" doesn't match.
    EXPECT_NE(text.str().find("volume \"55\""), std::string::npos) << text.str();
}

TEST_F(GuiScreens, ReturnOpensTheChatBarAndSendsTheTypedLine)
{
    key(SDLK_RETURN);
    frame();
    ASSERT_EQ(current_action, 27);
    ChatInput& bar = *gui_manager->chat_input;
    ASSERT_TRUE(bar.isShown());
    EXPECT_TRUE(bar.field.isFocused());
    const Box field = box_of(bar.field);
    // 540 - 56 - 24 puts the top of the field at 460.
    EXPECT_EQ(field.y, kHeight - 56 - 24 + 0);
    EXPECT_GT(count(field, ink), field.w * field.h / 2) << "the field's light background";
    type("/echo hi there");
    EXPECT_EQ(bar.field.getText(), "/echo hi there");
    key(SDLK_RETURN);
    frame();
    EXPECT_EQ(current_action, 0);
    EXPECT_TRUE(chat_has("hi there"));
    EXPECT_FALSE(bar.field.isVisible());
    EXPECT_TRUE(bar.isShown()) << "the tab row stays";
    // Return opens the bar again and Up fetches the line just sent from the command history, which
    // SetUp() emptied, so no older line can be there.
    key(SDLK_RETURN);
    frame();
    key(SDLK_UP);
    frame();
    EXPECT_EQ(bar.field.getText(), "/echo hi there");
}

// One key press both opens the chat and carries a character. For 't' that character must be
// dropped, while '/' stays in the field as the start of a command.
TEST_F(GuiScreens, TheKeysThatOpenTheChatAreNotTypedIntoIt)
{
    key(SDLK_t, 't');
    frame();
    ASSERT_EQ(current_action, 27);
    EXPECT_EQ(gui_manager->chat_input->field.getText(), "");
    key(SDLK_ESCAPE);  // the main menu, then the game again
    key(SDLK_ESCAPE);
    frame();
    ASSERT_EQ(current_action, 0);
    key(SDLK_SLASH, '/');
    frame();
    ASSERT_EQ(current_action, 27);
    EXPECT_EQ(gui_manager->chat_input->field.getText(), "/");
    type("echo x");
    EXPECT_EQ(gui_manager->chat_input->field.getText(), "/echo x");
    key(SDLK_ESCAPE);
    key(SDLK_ESCAPE);
    // The same rule for another window: the 'f' that opens it must not land in the name field,
    // although that field already has the focus.
    key(SDLK_f, 'f');  // Save Replay, with its name field focused
    frame();
    ASSERT_EQ(current_action, 6);
    EXPECT_TRUE(gui_manager->save_replay->name_field.isFocused());
    EXPECT_EQ(gui_manager->save_replay->name_field.getText(), "");
}

// The tabs' state lives in the chat code, not in the manager, so it outlasts the delete. Closing
// tab 2 doesn't move tab 3 down: the new bar must show it at index 3, still marked unread.
TEST_F(GuiScreens, ARebuiltBarShowsTheOpenTabsAtTheirOwnIndex)
{
    ASSERT_EQ(chat_add_gui_tab("one"), 1);
    ASSERT_EQ(chat_add_gui_tab("two"), 2);
    ASSERT_EQ(chat_add_gui_tab("three"), 3);
    chat_close_tab(2);
    chat_mark_tab_unread(3);
    delete_gui_manager();
    ASSERT_EQ(create_gui_manager(), 0);
    chat_reset_layout();
    const ChatInput& bar = *gui_manager->chat_input;
    EXPECT_TRUE(bar.tabs[1].isVisible());
    EXPECT_FALSE(bar.tabs[2].isVisible()) << "the gap stays";
    EXPECT_TRUE(bar.tabs[3].isVisible());
    // The caption is the tab's name followed by four spaces.
    EXPECT_EQ(bar.tabs[3].getCaption(), "three    ");
    // Compares addresses: a tab switches between two fonts owned by the bar, which is how an
    // unread one is told apart.
    EXPECT_EQ(bar.tabs[3].getFont(), &bar.unread_font);
    EXPECT_EQ(bar.tabs[1].getFont(), &bar.normal_font);
    // Tab 2 is closed already, so just the other two are left to close.
    for (int tab : {1, 3}) chat_close_tab(tab);
}

TEST_F(GuiScreens, AClickOnAFighterPutsTheChatFieldAwayAndTheKeysBackToTheGame)
{
    key(SDLK_RETURN);
    frame();
    ASSERT_EQ(current_action, 27);
    ASSERT_EQ(game_view_active, 0);
    // Called straight through the match's host, with no fighter or mouse event involved. The
    // field, action and game view must change at once, as no frame is drawn before the checks.
    match_host()->hide_chat_input();  // what the pick does when a click hits a fighter
    EXPECT_FALSE(gui_manager->chat_input->field.isVisible());
    EXPECT_TRUE(gui_manager->chat_input->isShown()) << "the tab row stays";
    EXPECT_EQ(current_action, 0);
    EXPECT_EQ(game_view_active, 1);
}

TEST_F(GuiScreens, KeysTypedFastAreInTheLineWhenItIsSent)
{
    key(SDLK_RETURN);
    frame();
    // The whole line and Return in one batch of events, as a fast typist or a paste gives them.
    for (char c : std::string("/echo quick")) key(static_cast<SDLKey>(c), static_cast<Uint16>(c));
    // Return must take effect after the letters before it have reached the field. Handled earlier,
    // it would send an empty or cut line and "quick" would be missing from the chat. type()
    // wouldn't show this, as it draws a frame after each character.
    key(SDLK_RETURN);
    frame();
    EXPECT_TRUE(chat_has("quick"));
}

TEST_F(GuiScreens, EachWindowOpensWithItsLabels)
{
    struct Case {
        int action;
        // A function, so the widget is looked up through the manager when the case runs, after its
        // window was opened.
        std::function<const gcn::Widget&()> label;  // a caption the window must show
        bool (*colour)(Pixel);
        int at_least;
    };
    const Case cases[] = {
        {11, []() -> const gcn::Widget& { return *gui_manager->setup->labels[0]; }, dark, 20},
        {13, []() -> const gcn::Widget& { return *gui_manager->game_rules->labels[1]; }, dark, 20},
        {6, []() -> const gcn::Widget& { return gui_manager->save_replay->label; }, bright, 20},
        {3, []() -> const gcn::Widget& { return gui_manager->mods->close_button; }, dark, 10},
        {7, []() -> const gcn::Widget& { return gui_manager->scripts->load_button; }, dark, 10},
        {4, []() -> const gcn::Widget& { return gui_manager->shaders->close_button; }, dark, 10},
        {2, []() -> const gcn::Widget& { return gui_manager->replays->title_label; }, dark, 10},
        {16, []() -> const gcn::Widget& { return *gui_manager->setup_menu->buttons[0]; }, bright, 40},
        {19, []() -> const gcn::Widget& { return *gui_manager->free_play_menu->buttons[1]; }, bright, 40},
        {20, []() -> const gcn::Widget& { return *gui_manager->fight_school_menu->buttons[0]; }, bright, 40},
        {21, []() -> const gcn::Widget& { return *gui_manager->utils_menu->buttons[3]; }, bright, 40},
    };
    for (const Case& c : cases) {
        runAction(c.action);
        frame();
        EXPECT_EQ(current_action, c.action);
        // Taken while the window is open and kept, so the same pixels can be checked again once it
        // is closed.
        const Box label = box_of(c.label());
        EXPECT_GT(count(label, c.colour), c.at_least) << "action " << c.action;
        // The right and bottom edges are exclusive, so a label ending exactly at 960 or 540 still
        // fits.
        EXPECT_TRUE(label.x >= 0 && label.y >= 0 && label.x + label.w <= kWidth && label.y + label.h <= kHeight)
            << "action " << c.action;
        back_to_game(c.action);
        frame();
        EXPECT_EQ(count(label, ink), 0) << "closed again: action " << c.action;
    }
}

TEST_F(GuiScreens, TenVideoModeChangesKeepTheOpenWindow)
{
    runAction(11);
    frame();
    // reset_video() is called directly here, outside frame(), so the callbacks are put in use for
    // the whole test.
    const AppCallbacksInUse in_use(&callbacks);
    const int sizes[2][2] = {{800, 600}, {kWidth, kHeight}};
    for (int i = 0; i < 10; ++i) {
        // Even changes go to 800x600 and odd ones to 960x540, so each one is a real change of
        // size.
        option_table[OPT_WIDTH].value = sizes[i % 2][0];
        option_table[OPT_HEIGHT].value = sizes[i % 2][1];
        reset_video();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "change " << i;
        // The GUI is rebuilt by the change, so the checks go through gui_manager again each time
        // and keep no widget pointer from the round before.
        ASSERT_NE(gui_manager, nullptr);
        EXPECT_EQ(current_action, 11) << "change " << i;
        ASSERT_TRUE(gui_manager->setup->isShown()) << "change " << i;
        EXPECT_EQ(gui_manager->top->getWidth(), sizes[i % 2][0]);
        frame();
        const Box frame_box = box_of(gui_manager->setup->frame);
        // The cast drops the half pixel: a frame 301 wide in a window of 800 gives 249.5 and so x
        // 249.
        EXPECT_EQ(frame_box.x, static_cast<int>(sizes[i % 2][0] * 0.5 - frame_box.w * 0.5)) << "centred anew";
        EXPECT_GT(count(box_of(*gui_manager->setup->labels[0]), dark), 20) << "change " << i;
    }
    option_table[OPT_WIDTH].value = kWidth;
    option_table[OPT_HEIGHT].value = kHeight;
    reset_video();
}

}  // namespace
