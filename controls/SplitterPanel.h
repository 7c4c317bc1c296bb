// A container split into side A and side B with a draggable bar between
// them. The bar stays at a proportion, a fixed side, the middle or a third
// when the panel is resized (rules in SplitterPanelModel).
#pragma once
#include <wx/panel.h>

#include <cstdint>

#include "controls/SplitterPanelModel.h"
#include "controls/StyleSplitter.h"

class TSplitterPanel;

class TSplitterPanelSide : public wxPanel {
public:
    // Registers with AParent when that is a splitter panel with a free place.
    explicit TSplitterPanelSide(wxWindow* AParent);
    ~TSplitterPanelSide() override;
    bool Reparent(wxWindowBase* ANewParent) override;
    bool AcceptsFocus() const override { return false; }

    bool CreatedByPanel = false;
};

class TSplitterPanel : public wxWindow {
public:
    explicit TSplitterPanel(wxWindow* AParent, wxWindowID AId = wxID_ANY, const wxPoint& APos = wxDefaultPosition,
                            const wxSize& ASize = wxSize(200, 200));
    ~TSplitterPanel() override;

    TSplitterPanelSide* GetSide(int32_t AIndex) const;
    TStyleSplitter* Splitter() const { return FSplitter; }

    TSplitterPanelOrientation SplitterOrientation() const { return FOrientation; }
    void SetSplitterOrientation(TSplitterPanelOrientation AValue);
    int32_t SplitterPosition();
    void SetSplitterPosition(int32_t AValue);
    TStyleSplitterStyle SplitterStyle() const { return FStyle; }
    void SetSplitterStyle(TStyleSplitterStyle AValue);
    TSplitterPanelResizeBehavior ResizeBehavior() const { return FModel.ResizeBehavior; }
    void SetResizeBehavior(TSplitterPanelResizeBehavior AValue);

    double GetSplitterProportion();
    bool SetSplitterProportion(double AValue);
    int32_t GetSplitterProportionAsInt();
    bool SetSplitterProportionAsInt(int32_t AValue);

    const TSplitterPanelModel& Model() const { return FModel; }
    bool AcceptsFocus() const override { return false; }

    // Side registration: the first free place, A before B.
    void RegisterSide(TSplitterPanelSide* ASide);
    void UnregisterSide(TSplitterPanelSide* ASide);

private:
    int32_t AxisOf(const wxSize& ASize) const { return FOrientation == soHorizontal ? ASize.x : ASize.y; }
    void SyncGeometry();
    void Place();
    void LayoutSides();
    void Resized(wxSizeEvent& AEvent);

    TSplitterPanelModel FModel;
    TSplitterPanelSide* FSides[2] = {nullptr, nullptr};
    TStyleSplitter* FSplitter = nullptr;
    TSplitterPanelOrientation FOrientation = soHorizontal;
    TStyleSplitterStyle FStyle = ssStyleNone;
    bool FDestroying = false;
};
