/*
 * Lists the files of one kind for the player to load, and saves a replay under a typed name. A
 * FileBrowser takes its window number, file list and refresh function from kBrowsers. On showing,
 * opening() refreshes the list and opened() selects a row; the rows are read through
 * FileListModel, which holds no copy of them. The Load button, a double click and Enter lead to
 * loadAndClose(), while a changed selection in Shaders may call load() alone and keep the window
 * open.
 */
#include "gui/windows/file_windows.h"

#include <guichan/actionevent.hpp>
#include <guichan/key.hpp>
#include <guichan/keyevent.hpp>

#include <cstdio>
#include <cstring>

#include "gui/actions/action_table.h"
#include "gui/widgets/zk_list_box.h"
#include "gui/windows/window_loaders.h"
#include "shell/base/file_lists.h"

namespace {

const gcn::Color kWhite(255, 255, 255, 255);
const gcn::Color kOptionBackground(24, 24, 24, 255);
constexpr int kListWidth = 250, kListHeight = 400;

// What differs by kind: display is the number given to back_to_game(), list_kind the one given to
// get_file_list(), and list_id serves as both the list's widget id and its action id.
struct BrowserRow {
    BrowserKind kind;
    int display;
    int list_kind;
    const char* list_id;
    int (*refresh)();
};

constexpr BrowserRow kBrowsers[] = {
    {BrowserKind::replays, 2, FILE_LIST_REPLAYS, "replays", list_replays},
    {BrowserKind::mods, 3, FILE_LIST_MODS, "mods", list_mods},
    {BrowserKind::scripts, 7, FILE_LIST_SCRIPTS, "scripts", list_scripts},
    {BrowserKind::shaders, 4, FILE_LIST_SHADERS, "shaders", list_shaders},
};

const BrowserRow& browser_row(BrowserKind kind)
{
    // Rows are found by kind, so their order is free, except that the first one answers for a kind
    // the table lacks.
    for (const BrowserRow& row : kBrowsers)
        if (row.kind == kind) return row;
    return kBrowsers[0];
}

// A name as the loaders take it: at most 255 characters.
std::string loader_text(const std::string& name) { return name.substr(0, 255); }

}  // namespace

int FileListModel::getNumberOfElements()
{
    // The list is asked for on each call, so no pointer to it is kept across a refresh; a null one
    // counts as empty.
    const FileList* files = get_file_list(kind);
    return files != nullptr ? files->count() : 0;
}

std::string FileListModel::getElementAt(int i)
{
    const FileList* files = get_file_list(kind);
    const char* name = files != nullptr ? files->name(i) : nullptr;
    return name != nullptr ? name : "";
}

int FileListModel::findByInitial(int character, int selected)
{
    const int rows = getNumberOfElements();
    // Names hold plain chars, which may be signed. The cast lets a value of 128..255 match such a
    // byte; the comparison respects case.
    const char initial = static_cast<char>(character);
    const auto starts_with = [&](int i) {
        const std::string name = getElementAt(i);
        return !name.empty() && name[0] == initial;
    };
    for (int i = selected < 0 ? 0 : selected + 1; i < rows; ++i)
        if (starts_with(i)) return i;
    // With rows "alpha", "beta", "axe" and the letter a, selection 0 finds row 2, and selection 2
    // wraps round to row 0. The second pass includes the selected row, so a sole match finds
    // itself. Without a selection the first pass has already seen every row.
    if (selected > 0) {
        for (int i = 0; i < rows; ++i)
            if (starts_with(i)) return i;
    }
    return -1;
}

FileBrowser::FileBrowser(gcn::Container* parent, BrowserKind browser)
    : FramedWindow(parent, browser == BrowserKind::replays ? static_cast<gcn::Widget*>(&plain_frame)
                                                           : static_cast<gcn::Widget*>(&window_frame)),
      kind(browser),
      display(browser_row(browser).display),
      model(browser_row(browser).list_kind)
{
    if (kind == BrowserKind::scripts) {
        list = std::make_unique<ZKListBox>(&model);
    } else {
        auto clicks = std::make_unique<ZKClickListBox>(&model);
        // A second, non-owning pointer to the same list, taken before the move empties clicks. It
        // stays null for Scripts, and action() tests for that.
        click_list = clicks.get();
        list = std::move(clicks);
    }
    list->setId(browser_row(kind).list_id);
    list->setActionEventId(browser_row(kind).list_id);
    list->addActionListener(this);
    list->addKeyListener(this);
    if (kind == BrowserKind::shaders) {
        list->setWrappingEnabled(true);
        // Only Shaders listens for selection changes; this is what makes "Auto load" work.
        list->addSelectionListener(this);
    }
    area.setContent(list.get());
    area.setHorizontalScrollPolicy(gcn::ScrollArea::SHOW_NEVER);
    area.setVerticalScrollPolicy(gcn::ScrollArea::SHOW_ALWAYS);
    area.setFrameSize(1);
    setup_button(close_button, "Close", "close", this, &font, kWhite);
    setup_button(load_button, "Load", "load", this, &font, kWhite);
    same_width(load_button, close_button);
    if (kind == BrowserKind::mods || kind == BrowserKind::shaders) {
        option = std::make_unique<gcn::CheckBox>(kind == BrowserKind::mods ? "New game" : "Auto load", true);
        option->setBackgroundColor(kOptionBackground);
        option->setForegroundColor(kWhite);
    }
    switch (kind) {
    case BrowserKind::replays: layoutReplays(); break;
    case BrowserKind::mods: layoutWindow("Mods", 250, 240); break;
    case BrowserKind::scripts: layoutWindow("Scripts", 255, 230); break;
    case BrowserKind::shaders: layoutWindow("Shaders", 250, 240); break;
    }
}

void FileBrowser::layoutReplays()
{
    const int width = window_width() - 100, height = window_height();
    list->setWidth(width);
    area.setSize(width, height - 150);
    plain_frame.setDimension(gcn::Rectangle(0, 0, width, height));
    plain_frame.setBaseColor(gcn::Color(255, 255, 255, 0));
    title_label.setFont(&font);
    title_label.adjustSize();
    plain_frame.add(&title_label, 0, 20);
    plain_frame.add(&area, 0, 60);
    // Placed from the right: in a window 1024 wide with buttons 50 wide, Close is at 804 and Load
    // at 874, which ends at the frame's right edge, 924.
    plain_frame.add(&close_button, window_width() - 2 * close_button.getWidth() - 120, height - 70);
    plain_frame.add(&load_button, window_width() - load_button.getWidth() - 100, height - 70);
}

void FileBrowser::layoutWindow(const char* title, int alpha, int close_right)
{
    list->setWidth(kListWidth);
    area.setSize(kListWidth, kListHeight);
    window_frame.setCaption(title);
    window_frame.setFont(&font);
    window_frame.setTitleBarHeight(30);
    window_frame.setBaseColor(gcn::Color(255, 255, 255, alpha));
    window_frame.add(&area, 0, 10);
    // Both buttons must have their final, equal width by now. At a width of 50, a close_right of
    // 240 puts Close at 140 and Load at 200.
    window_frame.add(&close_button, close_right - 2 * close_button.getWidth(), 420);
    window_frame.add(&load_button, kListWidth - load_button.getWidth(), 420);
    if (option != nullptr) window_frame.add(option.get(), 0, 425);
    // Comes after the last add, so that the frame encloses every widget; opening() centres Scripts
    // by the resulting width.
    window_frame.resizeToContent();
}

FramedWindow::Place FileBrowser::opening()
{
    // Refreshed before opened() runs, which selects among the new rows.
    browser_row(kind).refresh();
    switch (kind) {
    case BrowserKind::replays: return {centred_x(plain_frame.getWidth()), 10};
    case BrowserKind::mods: return {10, 10};
    case BrowserKind::scripts: return {centred_x(window_frame.getWidth()), 10};
    case BrowserKind::shaders: break;
    }
    return {5, 5};
}

void FileBrowser::opened()
{
    // setSelected() notifies the selection listeners, so without this flag opening Shaders with
    // "Auto load" ticked would load row 0's look. Row 0 stays selected when no row bears the
    // current look's name.
    placing_selection_ = true;
    list->setSelected(0);
    if (kind == BrowserKind::shaders) {
        const int rows = model.getNumberOfElements();
        for (int i = 0; i < rows; ++i) {
            if (model.getElementAt(i) != last_world_look()) continue;
            list->setSelected(i);
            break;
        }
    }
    placing_selection_ = false;
    take_focus(*list);
}

void FileBrowser::closed()
{
    if (kind == BrowserKind::scripts) close_current_display();
}

void FileBrowser::load()
{
    const int row = list->getSelected();
    if (row < 0) return;
    const std::string name = loader_text(model.getElementAt(row));
    switch (kind) {
    case BrowserKind::replays:
        load_replay_named(name.c_str());
        break;
    case BrowserKind::mods:
        load_mod_named(name.c_str());
        // The reset follows the load, so it acts with the chosen mod already handed over.
        if (option->isSelected()) reset_match();
        break;
    case BrowserKind::scripts:
        load_script_named(name.c_str());
        break;
    case BrowserKind::shaders:
        // A look that is already the last one is not loaded again, for example when Enter follows
        // an automatic load.
        if (row < model.getNumberOfElements() && name != last_world_look()) load_world_look_named(name.c_str());
        break;
    }
}

// The window closes even when load() finds no row selected, as can happen with Enter on an empty
// list; action() stops before that.
void FileBrowser::loadAndClose()
{
    load();
    back_to_game(display);
}

void FileBrowser::action(const gcn::ActionEvent& event)
{
    const std::string id = event.getId();
    // No return is needed: the id "close" matches neither test below.
    if (id == "close") back_to_game(display);
    if (model.getNumberOfElements() < 1) return;
    // gcn::ListBox sends its action event for a single click too, so the id alone does not tell a
    // double click.
    const bool double_click = click_list != nullptr && id == list->getActionEventId() && click_list->double_clicked;
    if (double_click || id == "load") loadAndClose();
}

void FileBrowser::keyPressed(gcn::KeyEvent& event)
{
    // The list's own Enter may have loaded and closed the window already (a double click's timing).
    if (!shown_) return;
    const int value = event.getKey().getValue();
    if (value == gcn::Key::ENTER) {
        loadAndClose();
        return;
    }
    // Type-ahead by typed characters; the toolkit's special keys (arrows, Home...) move the list itself.
    if (value <= 0 || value >= 256) return;
    const int found = model.findByInitial(value, list->getSelected());
    // This also reaches valueChanged(), so type-ahead in Shaders loads the look when "Auto load"
    // is ticked.
    if (found >= 0) list->setSelected(found);
}

void FileBrowser::valueChanged(const gcn::SelectionEvent&)
{
    if (kind != BrowserKind::shaders || placing_selection_ || option == nullptr || !option->isSelected()) return;
    load();
}

SaveReplay::SaveReplay(gcn::Container* parent) : FramedWindow(parent, &frame)
{
    font.setColour(255, 255, 255, 255);
    field_font.setColour(255, 255, 255, 255);
    const gcn::Color red(172, 0, 0, 255);
    name_field.setFont(&field_font);
    name_field.adjustHeight();
    name_field.setWidth(160);
    name_field.setBackgroundColor(gcn::Color(24, 24, 24, 255));
    name_field.setForegroundColor(kWhite);
    label.setFont(&font);
    label.adjustSize();
    setup_button(cancel_button, "cancel", "cancel", this, &font, red);
    setup_button(save_button, "save", "save", this, &font, red);
    same_width(save_button, cancel_button);
    frame.setFont(&font);
    frame.setBaseColor(gcn::Color(172, 0, 0, 250));
    frame.add(&label, 0, 20);
    frame.add(&name_field, 120, 20);
    // Cancel ends at x 180 and save starts at 200, a gap of 20 whatever the buttons' width.
    frame.add(&cancel_button, 180 - cancel_button.getWidth(), 80);
    frame.add(&save_button, 200, 80);
    frame.resizeToContent();
}

FramedWindow::Place SaveReplay::opening() { return {centred_x(frame.getWidth()), 200}; }

// The field is not cleared here, so a name typed earlier is still in it.
void SaveReplay::opened() { take_focus(name_field); }

void SaveReplay::action(const gcn::ActionEvent& event)
{
    const std::string id = event.getId();
    if (id == "cancel") {
        back_to_game(6);
    } else if (id == "save") {
        const std::string name = loader_text(name_field.getText());
        // An empty name saves nothing and leaves the window open.
        if (name.empty()) return;
        save_replay_named(name.c_str());
        back_to_game(6);
    }
}
