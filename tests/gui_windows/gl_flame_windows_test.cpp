// The flame windows in the running interface (real GUI manager, real wiring, Mesa under Xvfb): the Utils
// menu opens them, their rows are drawn, the browser puts the cache's flames on the first fighter, typing
// into its fields leaves the game's keys alone, and the forge keeps the fighter's flame burning while the
// match is paused.
#include "gl_screens_fixture.h"

#include "gui/windows/flame_browser.h"
#include "gui/windows/flame_forge.h"
#include "particles/flame_cache.h"
#include "render/flames.h"
#include "shell/platform/run_loop.h"

namespace {

class FlameScreens : public GuiScreens {
protected:
    void SetUp() override
    {
        GuiScreens::SetUp();
        // The flame textures come from the default player folders.
        if (!fs::exists("custom")) fs::create_directory_symlink(fs::path(ZK_GAME_DIR) / "custom", "custom");
    }

    void open_from_utils(int button)
    {
        runAction(21);
        frame();
        click_widget(*gui_manager->utils_menu->buttons[button]);
        frame();
    }

    // One whole frame of the program: the scene with its flames, the interface, the swap.
    void program_frame()
    {
        const AppCallbacksInUse in_use(&callbacks);
        end_frame(&callbacks);
    }
};

TEST_F(FlameScreens, TheBrowserDrawsItsRowsAndLoadsTheCachesFlamesOntoTheFirstFighter)
{
    open_from_utils(2);  // "Flame Browser"
    ASSERT_EQ(current_action, 5);
    FlameBrowser& browser = *gui_manager->flame_browser;
    ASSERT_TRUE(browser.isShown());
    EXPECT_FALSE(gui_manager->utils_menu->isShown());
    // The row numbers are drawn in black, the fields' "0" in white on their dark base.
    EXPECT_GT(count(box_of(*browser.row_labels[2]), dark), 5);
    EXPECT_GT(count(box_of(*browser.id_fields[2]), bright), 5);

    // Typing a number into a field: the field has the keyboard, so 'g' and 'b' on the way reach no ghost.
    click_widget(*browser.id_fields[1]);
    EXPECT_EQ(get_text_field_focus(), 1);
    const int ghost_before = get_world()->ghost_mode;
    key(SDLK_END);
    key(SDLK_BACKSPACE);
    type("g3b");
    EXPECT_EQ(get_world()->ghost_mode, ghost_before);
    EXPECT_EQ(browser.id_fields[1]->getText(), "g3b");
    browser.id_fields[1]->setText("3");
    click_widget(*browser.plus_buttons[3]);
    EXPECT_EQ(get_text_field_focus(), 0) << "the button took the keyboard from the field";
    ASSERT_GT(flame_cache_count(), 3) << "the generated data/flames.dat";
    EXPECT_EQ(browser.id_fields[3]->getText(), "1");
    const FlameSettings* three = cached_flame(3);
    const FlameSettings* one = cached_flame(1);
    ASSERT_NE(three, nullptr);
    for (int i = 0; i < FLAME_PARAM_COUNT; ++i) {
        EXPECT_EQ(get_player(0)->customs.flames[1].raw[i], three->raw[i]) << i;
        EXPECT_EQ(get_player(0)->customs.flames[3].raw[i], one->raw[i]) << i;
        EXPECT_EQ(get_player(0)->customs.flames[0].raw[i], 0) << "an id of 0 is no flame";
    }

    key(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(current_action, 0);
    EXPECT_FALSE(browser.isShown());
    EXPECT_EQ(get_text_field_focus(), 0) << "the closed field no longer holds the keys";
}

TEST_F(FlameScreens, TheForgeKeepsTheFirstFightersFlameBurningWhileTheMatchIsPaused)
{
    ASSERT_EQ(load_flame_texture(0), 0);
    for (int k = 0; k < 5; ++k) get_player(0)->customs.flames[k] = FlameSettings{};
    // A match paused at a later frame (the flames of frame 0 move anyway, the match start shows them).
    pause_game();
    get_world()->match_frame = 10;
    option_table[OPT_PARTICLES].value = 1;
    program_frame();
    PAPI::ParticleEngine* context = flame_context(0, 0);
    ASSERT_NE(context, nullptr);
    const int idle = static_cast<int>(context->GetGroupCount());

    open_from_utils(1);  // "Flame Forge"
    ASSERT_EQ(current_action, 31);
    FlameForge& forge = *gui_manager->flame_forge;
    ASSERT_TRUE(forge.isShown());
    EXPECT_GT(count(box_of(*forge.value_labels[0]), dark), 20) << "\"bodypart: 0\" is drawn";
    EXPECT_GT(count(box_of(*forge.sliders[1]), ink), 20);
    // The sliders' flame rises from the first fighter although the match stands still.
    for (int f = 0; f < 10; ++f) program_frame();
    EXPECT_EQ(get_world()->game_paused, 1);
    const int burning = static_cast<int>(context->GetGroupCount());
    EXPECT_GT(burning, idle + 20) << idle;

    // "+" on the emission amount, pressed with the mouse, changes the burning flame at once.
    const int amount = get_player(0)->customs.flames[0].raw[FLAME_EMIT_AMOUNT];
    forge.tabs.setSelectedTab(FLAME_PAGE_AGE);
    frame();
    click_widget(*forge.plus_buttons[FLAME_EMIT_AMOUNT]);
    EXPECT_EQ(get_player(0)->customs.flames[0].raw[FLAME_EMIT_AMOUNT], amount + 1);

    // The flame's name takes the keys while it has the keyboard.
    click_widget(forge.name_field);
    EXPECT_EQ(get_text_field_focus(), 1);
    const int ghost_before = get_world()->ghost_mode;
    type("b");
    EXPECT_EQ(get_world()->ghost_mode, ghost_before);
    EXPECT_NE(forge.name_field.getText().find('b'), std::string::npos);

    click_widget(forge.cancel_button);
    EXPECT_EQ(get_text_field_focus(), 0);
    EXPECT_EQ(current_action, 0);
    EXPECT_FALSE(forge.isShown());
    EXPECT_EQ(get_world()->flame_preview, 0);
    program_frame();
    const int after_close = static_cast<int>(context->GetGroupCount());
    for (int f = 0; f < 5; ++f) program_frame();
    EXPECT_EQ(static_cast<int>(context->GetGroupCount()), after_close) << "paused flames stand still again";
}

}  // namespace
