/*
 * Edits one flame that outlives the window and mirrors it into the first fighter's slot while the
 * window is shown. Slider and button events reach action() as numbers and end in setParameter(),
 * which clamps the value, writes it to the edited flame and, when shown, to the fighter, and then
 * redraws the label. Opening copies the whole edited flame to the fighter and switches the world's
 * preview flag on; closing, or destruction while shown, switches it off. create() turns the flame
 * and the typed name into a web address and hands it to the shell.
 */
#include "gui/windows/flame_forge.h"

#include <guichan/actionevent.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gui/actions/action_table.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/chat_text.h"
#include "gui/chat/msg_type.h"
#include "gui/widgets/gui_colours.h"
#include "gui/windows/text_field_focus.h"
#include "match/world/players.h"
#include "online/endpoint_settings.h"
#include "online/web/url_encode.h"
#include "online/web/web_hosts.h"
#include "shell/base/text16.h"
#include "shell/platform/shell_open.h"

namespace {

constexpr int kDisplay = 31;
constexpr std::size_t kNameUnits = 256;  // the name field's first 255 characters go into the address

TextFieldFocus forge_field_focus;

// What the forge shows, kept across video-mode changes (the windows are made again then) without writing
// into the fighter: a loaded or received flame stays until the forge is opened.
FlameSettings& edited_flame()
{
    // The initialiser runs once, on the first call, so the defaults are in place before the
    // constructor gives the sliders their values.
    static FlameSettings flame = [] {
        FlameSettings f{};
        default_flame_settings(f);
        return f;
    }();
    return flame;
}

void set_preview(int on)
{
    if (WorldState* world = get_world()) world->flame_preview = on;
}

float held(int i, float value)
{
    const FlameParamDef& row = flame_params[i];
    if (value < row.minimum) return row.minimum;
    if (value > row.maximum) return row.maximum;
    return value;
}

// The name as the web pages read it: the wire code page, encoded as a query value.
std::string encoded_name(const std::string& utf8)
{
    // The text goes from UTF-8 to at most 255 UTF-16 units and then to the code page. The narrow
    // buffer has room for two bytes per unit and one byte beyond the size passed on, and the
    // encoded buffer is sized from the bytes really produced.
    char16_t wide[kNameUnits];
    utf8_to_utf16_bounded(wide, kNameUnits, utf8.c_str());
    char narrow[kNameUnits * 2 + 1] = "";
    from_utf16(narrow, wide, kNameUnits * 2);
    std::vector<char> encoded(url_encoded_size(std::strlen(narrow)));
    url_encode_str(encoded.data(), narrow, encoded.size());
    // The return value is a string built from the buffer, so the text is copied before the vector
    // is destroyed.
    return encoded.data();
}

}  // namespace

// Null while there is no player 0. The pointer leads into that player's record, so callers here
// fetch it at each use instead of keeping it.
FlameSettings* forge_flame()
{
    PlayerRecord* p = get_player(0);
    return p != nullptr ? &p->customs.flames[0] : nullptr;
}

std::string flame_preview_address(const std::string& forum_host, const std::string& name, const FlameSettings& flame)
{
    std::string address = web_address(forum_host, "/zelk_flame.php");
    if (address.empty()) return address;
    address += "?preview=1&name=" + encoded_name(name);
    for (int i = 0; i < FLAME_PARAM_COUNT; ++i)
        address += std::string("&") + flame_params[i].name + "=" + std::to_string(flame.raw[i]);
    // An address over the limit is given up whole, because a cut one would lose parameters at its
    // end: 2047 characters pass, 2048 give an empty string.
    if (address.size() > kFlamePreviewAddressLimit) return {};
    return address;
}

FlameForge::FlameForge(gcn::Container* parent) : FramedWindow(parent, &frame)
{
    for (auto& page : pages) {
        page = std::make_unique<gcn::Container>();
        page->setOpaque(true);
    }
    // The next free y of each page. Parameters of different pages may be mixed in the table, since
    // each page counts for itself: with labels 15 high, the third parameter of a page lands at 30
    // wherever it stands in the table.
    int page_y[FLAME_PAGE_COUNT] = {};
    for (int i = 0; i < FLAME_PARAM_COUNT; ++i) {
        const FlameParamDef& row = flame_params[i];
        sliders[i] = std::make_unique<gcn::Slider>(row.minimum, row.maximum);
        sliders[i]->setSize(60, 10);
        sliders[i]->setMarkerLength(10);
        sliders[i]->setActionEventId(std::to_string(i));
        sliders[i]->addActionListener(this);
        sliders[i]->setValue(edited_flame().raw[i]);
        value_labels[i] = std::make_unique<gcn::Label>();
        // Sets the caption and fits the label to it, which has to come before the label's height
        // is added to page_y below.
        showValue(i);
        plus_buttons[i] = std::make_unique<gcn::Button>("+");
        plus_buttons[i]->setSize(10, 15);
        plus_buttons[i]->setActionEventId(std::to_string(i + kForgePlusIds));
        plus_buttons[i]->addActionListener(this);
        minus_buttons[i] = std::make_unique<gcn::Button>("-");
        minus_buttons[i]->setSize(10, 15);
        minus_buttons[i]->setActionEventId(std::to_string(i + kForgeMinusIds));
        minus_buttons[i]->addActionListener(this);
        // A page number outside the tabs puts the parameter on page 0 instead of indexing past the
        // arrays.
        const int p = row.page >= 0 && row.page < FLAME_PAGE_COUNT ? row.page : 0;
        const int y = page_y[p];
        const int slider_width = sliders[i]->getWidth();
        pages[p]->add(sliders[i].get(), 5, y + 5);
        pages[p]->add(minus_buttons[i].get(), slider_width + 10, y);
        pages[p]->add(plus_buttons[i].get(), slider_width + 20, y);
        pages[p]->add(value_labels[i].get(), slider_width + 33, y);
        page_y[p] += value_labels[i]->getHeight();
    }
    int tallest = 0;
    for (int y : page_y) tallest = y > tallest ? y : tallest;
    // All pages share the height of the fullest one, and the name field and buttons are placed
    // below it.
    const int h = tallest + 40;
    tabs.setSize(310, h);
    for (int p = 0; p < FLAME_PAGE_COUNT; ++p) {
        pages[p]->setSize(310, h);
        tabs.addTab(flame_page_names[p], pages[p].get());
    }
    name_field.setWidth(180);
    name_field.setBaseColor(gui_dark);
    name_field.addFocusListener(&forge_field_focus);
    cancel_button.setActionEventId("cancel");
    cancel_button.addActionListener(this);
    cancel_button.adjustSize();
    create_button.setActionEventId("create");
    create_button.addActionListener(this);
    create_button.adjustSize();
    frame.add(&tabs, 0, 0);
    frame.add(&name_field, 5, h + 10);
    const int buttons_y = h + 10 + name_field.getHeight() + 10;
    frame.add(&cancel_button, 5, buttons_y);
    frame.add(&create_button, cancel_button.getWidth() + 15, buttons_y);
    frame.resizeToContent();
}

// The base class destructor can no longer reach this class's closed(), so its two steps are
// repeated here.
FlameForge::~FlameForge()
{
    // A video-mode change deletes the windows while the forge may be open.
    if (shown_) {
        set_preview(0);
        set_text_field_focus(0);
    }
}

FramedWindow::Place FlameForge::opening() { return {5, 5}; }

// Values set while the window was hidden went to the edited flame alone; this copy is what brings
// them to the fighter. Without a player 0 the copy is skipped and the preview flag is still set.
void FlameForge::opened()
{
    // The fighter's first flame becomes the one the sliders show, and keeps burning while the match is paused.
    if (FlameSettings* flame = forge_flame()) *flame = edited_flame();
    set_preview(1);
}

void FlameForge::closed()
{
    set_preview(0);
    set_text_field_focus(0);
}

void FlameForge::showValue(int i)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s: %i", flame_params[i].name, static_cast<int>(edited_flame().raw[i]));
    value_labels[i]->setCaption(text);
    // The digits of the value change the caption's width, so the label is fitted again after each
    // change.
    value_labels[i]->adjustSize();
}

void FlameForge::setParameter(int i, float value)
{
    if (i < 0 || i >= FLAME_PARAM_COUNT) return;
    // Clamped once, before both writes, so the edited flame and the fighter's slot get the same
    // number.
    value = held(i, value);
    set_flame_param(edited_flame(), i, value);
    if (shown_)
        if (FlameSettings* flame = forge_flame()) set_flame_param(*flame, i, value);
    showValue(i);
}

int FlameForge::create()
{
    if (web_hosts.forum.empty()) {
        echo_message(missing_endpoint_message(ENDPOINT_FORUM), MSGTYPE::INGAME);
        return 1;
    }
    // The fighter's slot is preferred as the source; the edited flame stands in when there is no
    // player 0.
    const FlameSettings* flame = forge_flame();
    const std::string address = flame_preview_address(web_hosts.forum, name_field.getText(),
                                                      flame != nullptr ? *flame : edited_flame());
    // The forum host was tested above, so an empty address is put down to the length limit.
    if (address.empty()) {
        echo_message("The flame's name is too long for its preview address", MSGTYPE::INGAME);
        return 1;
    }
    return open_with_shell(address.c_str()) == 0 ? 0 : 1;
}

void FlameForge::action(const gcn::ActionEvent& event)
{
    const std::string id = event.getId();
    if (id == "cancel") {
        // Back to the game, which takes the keyboard again (hiding alone would leave it with the closed window).
        back_to_game(kDisplay);
        return;
    }
    if (id == "create") {
        create();
        return;
    }
    long v = 0;
    if (!action_id_number(id, v)) return;
    if (v >= 0 && v < FLAME_PARAM_COUNT) {
        const int i = static_cast<int>(v);
        setParameter(i, static_cast<float>(sliders[i]->getValue()));
        return;
    }
    // Parameter 5 has slider id 5, "+" id 133 and "-" id 261. The ranges stay apart as long as
    // there are no more than 128 parameters. A number between them, such as 200, leaves i at -1
    // and is dropped.
    int i = -1, direction = 0;
    if (v >= kForgePlusIds && v < kForgePlusIds + FLAME_PARAM_COUNT) {
        i = static_cast<int>(v - kForgePlusIds);
        direction = 1;
    } else if (v >= kForgeMinusIds && v < kForgeMinusIds + FLAME_PARAM_COUNT) {
        i = static_cast<int>(v - kForgeMinusIds);
        direction = -1;
    }
    if (i < 0) return;
    setParameter(i, static_cast<float>(edited_flame().raw[i] + direction));
    // The slider did not cause this change, so its marker is moved here. It is set from the stored
    // value because setParameter() may have clamped the step at the end of the range.
    sliders[i]->setValue(edited_flame().raw[i]);
}
