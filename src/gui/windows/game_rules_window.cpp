/*
 * Shows rule values in widgets and sends back the ones that differ. Opening runs refresh(), which
 * fills the rows through access.current(); "ok" runs apply(), which asks for the current values
 * again, sends a line per difference and may restart the match, while "cancel" leaves without
 * sending. A row owns either a text field or a check box, and the null pointer of the other is how
 * refresh() and apply() tell the kinds apart.
 */
#include "gui/windows/game_rules_window.h"

#include <guichan/actionevent.hpp>

#include <cstdio>
#include <string>

#include "gui/actions/action_table.h"
#include "gui/windows/window_loaders.h"
#include "match/files/setup_values.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"

namespace {

// The last of the 22 rows starts at 420, just above the controls fixed at 440 and 445, so more or
// taller rows need those moved too.
constexpr int kRowHeight = 20;
constexpr int kLineSize = 256;  // a change line keeps 255 characters

const char* rule_text(const char* option)
{
    return get_rule_option_by_name(option, get_client_state()->game_type, rules_in_use());
}

const char* option_name(int row) { return RULE_OPTIONS[row].name; }

bool is_switch(int row) { return RULE_OPTIONS[row].kind == RULE_KIND_SWITCH; }

}  // namespace

const RulesAccess program_rules_access = {rule_text, set_rule_line, reset_match};

GameRules::GameRules(gcn::Container* parent, const RulesAccess& a) : FramedWindow(parent, &frame), access(a)
{
    const gcn::Color dark(24, 24, 24, 250);
    for (int i = 0; i < kRulesWindowRows; ++i) {
        const int y = kRowHeight * i;
        labels[i] = std::make_unique<gcn::Label>(option_name(i));
        frame.add(labels[i].get(), 10, y);
        if (is_switch(i)) {
            boxes[i] = std::make_unique<gcn::CheckBox>("", true);
            boxes[i]->setBackgroundColor(dark);
            boxes[i]->setForegroundColor(gcn::Color(255, 255, 255, 250));
            frame.add(boxes[i].get(), 220, y + 2);
        } else {
            fields[i] = std::make_unique<gcn::UTF8TextField>("");
            fields[i]->setWidth(120);
            fields[i]->setForegroundColor(gcn::Color(24, 24, 24, 255));
            frame.add(fields[i].get(), 170, y);
        }
    }
    new_game.setBackgroundColor(gcn::Color(24, 24, 24, 255));
    new_game.setForegroundColor(gcn::Color(255, 255, 255, 255));
    const gcn::Color white(255, 255, 255, 250);
    setup_button(ok_button, "OK", "ok", this, &font, white);
    setup_button(cancel_button, "Cancel", "cancel", this, &font, white);
    same_width(ok_button, cancel_button);
    frame.add(&new_game, 10, 445);
    // With both buttons 60 wide, "Cancel" spans 160 to 220 and "OK" 230 to 290, a gap of 10.
    frame.add(&cancel_button, 280 - 2 * cancel_button.getWidth(), 440);
    frame.add(&ok_button, 290 - ok_button.getWidth(), 440);
    frame.setBaseColor(white);
    frame.setFont(&font);
    frame.setTitleBarHeight(30);
    frame.resizeToContent();
}

FramedWindow::Place GameRules::opening()
{
    // Refilling here discards edits left from an earlier, cancelled visit. "New game" is no rule
    // and keeps its last state.
    refresh();
    return {5, 5};
}

void GameRules::refresh()
{
    for (int i = 0; i < kRulesWindowRows; ++i) {
        const std::string value = access.current(option_name(i));
        if (fields[i] != nullptr) fields[i]->setText(value);
        // Any text but exactly "0" checks the box, "none" included.
        if (boxes[i] != nullptr) boxes[i]->setSelected(value != "0");
    }
}

int GameRules::apply()
{
    int sent = 0;
    for (int i = 0; i < kRulesWindowRows; ++i) {
        const std::string value = access.current(option_name(i));
        char line[kLineSize];
        if (fields[i] != nullptr) {
            const std::string text = fields[i]->getText();
            // Compared as text with the rule as it is now, not as it was at opening. So "05"
            // against "5" counts as a change, and an untouched row is sent too if its rule changed
            // meanwhile.
            if (text == value) continue;
            std::snprintf(line, sizeof line, "%s %s", option_name(i), text.c_str());
        } else {
            const int state = boxes[i]->isSelected() ? 1 : 0;
            if (state == setup_text_int(value.c_str())) continue;
            std::snprintf(line, sizeof line, "%s %i", option_name(i), state);
        }
        access.set_line(line);
        ++sent;
    }
    // After the loop, so the changed rules are set before the match restarts; it restarts even
    // when no line was sent.
    if (new_game.isSelected()) access.reset();
    return sent;
}

void GameRules::action(const gcn::ActionEvent& event)
{
    const std::string id = event.getId();
    if (id == "ok") {
        apply();
        back_to_game(13);
    } else if (id == "cancel") {
        back_to_game(13);
    }
}
