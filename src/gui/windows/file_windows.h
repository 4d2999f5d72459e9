#pragma once
// The browsers that pick a file from one of the program's folders and hand it to its loader (Replays,
// Mods, Scripts, Shaders), and the window that saves the match as a replay under a typed name.
#include <guichan/actionlistener.hpp>
#include <guichan/keylistener.hpp>
#include <guichan/listmodel.hpp>
#include <guichan/selectionlistener.hpp>
#include <guichan/widgets/button.hpp>
#include <guichan/widgets/checkbox.hpp>
#include <guichan/widgets/container.hpp>
#include <guichan/widgets/label.hpp>
#include <guichan/widgets/listbox.hpp>
#include <guichan/widgets/window.hpp>

#include <memory>

#include "gui/widgets/truetype_font.h"
#include "gui/widgets/utf8_text_field.h"
#include "gui/widgets/zk_click_list_box.h"
#include "gui/widgets/zk_scroll_area.h"
#include "gui/windows/window_frame.h"

// One of the shell's file lists (0 replays, 1 scripts, 2 mods, 3 shaders), read afresh on every call.
class FileListModel : public gcn::ListModel {
public:
    explicit FileListModel(int kind) : kind(kind) {}
    int getNumberOfElements() override;
    std::string getElementAt(int i) override;  // "" outside the rows
    // Type-ahead: the first row after `selected` whose name starts with the character, wrapping to the
    // top when the selection is below row 0's; -1 when none does.
    int findByInitial(int character, int selected);

    int kind;
};

enum class BrowserKind { replays, mods, scripts, shaders };

class FileBrowser : public FramedWindow,
                    public gcn::ActionListener,
                    public gcn::KeyListener,
                    public gcn::SelectionListener {
public:
    FileBrowser(gcn::Container* parent, BrowserKind kind);

    void action(const gcn::ActionEvent& event) override;
    void keyPressed(gcn::KeyEvent& event) override;
    void valueChanged(const gcn::SelectionEvent& event) override;
    // The selected row goes to the window's loader; nothing when none is selected.
    void load();

    BrowserKind kind;
    int display;
    TrueTypeFont font{2};
    FileListModel model;
    std::unique_ptr<gcn::ListBox> list;
    ZKClickListBox* click_list = nullptr;  // the list, when it tells double clicks (all but Scripts)
    ZKScrollArea area;
    gcn::Button close_button{"Close"};
    gcn::Button load_button{"Load"};
    std::unique_ptr<gcn::CheckBox> option;  // "New game" (Mods), "Auto load" (Shaders)
    gcn::Label title_label{"replays"};      // Replays only
    gcn::Container plain_frame;             // Replays' frame
    gcn::Window window_frame;               // the others'

protected:
    Place opening() override;
    void opened() override;
    void closed() override;

private:
    void layoutReplays();
    void layoutWindow(const char* title, int alpha, int close_right);
    void loadAndClose();
    bool placing_selection_ = false;  // show() chooses the row; no world look loads meanwhile
};

class SaveReplay : public FramedWindow, public gcn::ActionListener {
public:
    explicit SaveReplay(gcn::Container* parent);

    void action(const gcn::ActionEvent& event) override;

    TrueTypeFont font{2};
    TrueTypeFont field_font{1};
    gcn::UTF8TextField name_field;
    gcn::Label label{"Filename"};
    gcn::Button cancel_button{"cancel"};
    gcn::Button save_button{"save"};
    gcn::Window frame{"Save Replay"};

protected:
    Place opening() override;
    void opened() override;
};
