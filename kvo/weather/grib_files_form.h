#pragma once
// The window-free half of the GRIB File Management dialog's tree pane: the
// tree of every message of the GRIB files in the inbox folder, under two
// roots ("CURRENT" for forecasts still valid, "PAST" for expired ones), in
// groups of one area and issue time; checking a message decodes it for the
// overlay. Also the "GRIB Info..." text, the file summary used for renaming
// and the colours the tree's items are painted in. The window binds its
// tree control to `m_Tree` and its buttons to the handlers here.
//
// Valid times are compared as true UTC instants with `m_Now`, so a forecast
// is current or past alike in every time zone. UI thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kvo/weather/grib.h"
#include "kvo/weather/grib_file_tree.h"
#include "kvo/weather/grib_request_form.h"
#include "kvo/weather/grib_tables.h"

namespace kvo::profile {
class ProfileStore;
}

class GribFilesForm {
  public:
    // Room of the message-item table: slots 1 to 9999 (slot 0 is not used).
    static constexpr int kMaxItems = 9999;

    GribFilesForm();
    ~GribFilesForm();
    GribFilesForm(const GribFilesForm&) = delete;
    GribFilesForm& operator=(const GribFilesForm&) = delete;

    // Hands the tree, the message-item table and the look-up tables to the
    // GRIB data object (the chart view does this at its first update).
    void Attach(CGrib& grib);

    // Adds the messages of GRIB files to the tree: with single 0 `path` is a
    // folder and the tree is rebuilt from all its files, with single 1 it is
    // one file added to the tree. The number of message items afterwards, or
    // 0 when the path does not exist.
    int BuildTree(const std::string& path, int single);
    // The inbox folder (data root + "GRIBS/INBOX/" when not set) rebuilt.
    int RefreshTreeFromFolder();
    // The double-click action on an item.
    void ToggleTreeItem(GribTreeItem item);
    // Deletes the item of a slot; the later slots move down. 1 when removed.
    // The record goes to `record` when given, else it is released.
    int RemoveMessageItem(int slot, std::unique_ptr<GribMessage>* record = nullptr);
    // Releases every record and deletes all items; the caller resets the count.
    void ClearTree();
    // Releases a record (a wind or current pair's shared values go with the
    // last record that holds them); nothing for none.
    static void FreeGribMessage(std::unique_ptr<GribMessage>& record);
    // Kind letters and forecast hours of all messages of the record's file,
    // "letters_hours" (for renaming the file).
    std::string MakeFileSummary(const GribMessage& record) const;

    // "GRIB Info...": the text and caption of the selected item's message box.
    struct InfoBox {
        std::string m_Text;
        std::string m_Caption;
    };
    InfoBox GribInfo(GribTreeItem item) const;
    void OnGribInfo();
    // "Refresh Tree": after a Yes to the question, the viewer's lists are
    // emptied and the tree rebuilt from the inbox.
    void OnRefreshTree();
    void OnTreeSelChanged(GribTreeItem item);
    void OnDblClkTree();

    // The colours of an item's band and text (0x00BBGGRR) and whether the
    // band is one pixel shorter at top and bottom.
    struct ItemColours {
        uint32_t m_Band = 0;
        uint32_t m_Text = 0;
        bool m_Inset = false;
        bool operator==(const ItemColours&) const = default;
    };
    ItemColours DrawTreeItemColours(GribTreeItem item, bool focused) const;
    // -2 for a root, 0 for an item without children, else the number of
    // checked children.
    int GetGroupCheckCount(GribTreeItem item) const;

    void LoadGribTables(const std::string& dataRoot) { m_Tables.LoadGribTables(dataRoot); }

    // ---- The "Files in Inbox (MAPI)" pane: GRIB replies in the mailbox.
    // Lists the replies (a reply sender's mail with attachments) by subject.
    void RefreshInboxList();
    // Saves every attachment of each reply that carries a GRIB file into the
    // staging folder and deletes the mail; the number of mails handled.
    int ScanMailInbox();
    // "Load ...": collected, moved into the inbox folder, added to the tree.
    void OnLoadInbox();
    std::string StagingFolder() const { return InboxFolder() + "temp/"; }
    int m_UseSimpleMapi = 0;
    std::vector<std::string> m_InboxList;
    bool m_InboxEnabled = true, m_InboxRefreshEnabled = true, m_InboxLoadEnabled = false;

    // ---- The "Files in Folder" pane: GRIB files another program left in
    // the outside folder ("Files_Airmail", default the download folder).
    void LoadFileSettings(const kvo::profile::ProfileStore& profile);
    void RefreshFolderList();
    void OnChangeFolder();
    void OnFolderClick(int index);
    void OnLoadFolder();
    std::string FolderCaption() const;
    std::string m_OutsideFolder;
    std::vector<std::string> m_FolderList;
    int m_FolderSelection = -1;
    bool m_FolderLoadEnabled = false;
    // The lower panes' height ("Files_SplitHgt").
    int m_SplitHeight = 188;
    // "Request New ...": the request dialog on the request area.
    void OnRequestNew(kvo::profile::ProfileStore& profile);
    std::function<void(GribRequestForm&)> m_RunRequest;
    // The request area in decimal degrees (the profile's "Lat1" ... "Lng2").
    std::string m_Lat1 = "-20", m_Lat2 = "-60", m_Lng1 = "120", m_Lng2 = "160";

    // ---- File operations on the selected message's file.
    void OnRename();
    void OnArchive();
    void OnDelete();
    // Mode 1 moves the file into `folder` + "archived/", mode 2 deletes it.
    int ArchiveOrDeleteFile(const std::string& folder, int mode);
    // Files dropped on the window: one report box.
    void OnDropFiles(const std::vector<std::string>& paths);
    // Fits the chart to an area (first and last longitude and latitude).
    std::function<void(double, double, double, double)> m_ZoomToArea;

    GribFileTree m_Tree;
    std::array<GribTreeItem, kMaxItems + 1> m_Items{};
    int m_ItemCount = 0;
    std::string m_InboxFolder;
    GribLookupTables m_Tables;
    // The display settings' hours for current (the viewer's record).
    const GribDisplaySettings* m_Settings = nullptr;
    // Now as seconds since 1970 UTC.
    std::function<int64_t()> m_Now;
    GribTreeItem m_Selected = 0;
    // Enabled once a message item was selected.
    bool m_InfoEnabled = false, m_RenameEnabled = false, m_ArchiveEnabled = false,
         m_DeleteEnabled = false;
    // Set while building, for the window's busy cursor.
    bool m_Busy = false;

  private:
    std::string InboxFolder() const;
    // The records of `from` now name `to` (the file was renamed aside).
    void FollowRenamedFile(const std::string& from, const std::string& to);
    // Removes every message item of `path`'s file and an emptied group.
    void RemoveFileItems(const std::string& path, GribTreeItem group);
    bool m_FirstBuild = true;
    bool ReadFileIntoTree(const std::string& folder, const std::string& name,
                          GribTreeItem currentRoot, GribTreeItem pastRoot, bool& full);
    GribTreeItem FindGroup(const GribMessage& record) const;
};
