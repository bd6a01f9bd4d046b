#pragma once
// The "&Calc hash" action, kept apart from the window through a small view.
#include <cstdint>
#include <string>

struct ICalcHashView {
    virtual ~ICalcHashView() = default;
    virtual std::string FileText() const = 0;
    /// -1 when nothing is selected.
    virtual int SelectedIndex() const = 0;
    virtual void SetResultText(const std::string&) = 0;
    virtual void SetStatusCaption(const std::string&) = 0;
    /// Paints the whole window at once, before the computation blocks it.
    virtual void Repaint() = 0;
};

using TTickFunction = uint64_t (*)();
/// Milliseconds of a monotonic clock.
uint64_t MonotonicTickMs();

/// Digest text of the file for list entry AIndex (lower case except the two
/// upper-case entries), or "" when the entry's algorithm is not available.
/// Errors (file vanished, unreadable) propagate.
std::string ComputeEntryText(int AIndex, const std::string& AFileName);

/// Errors propagate as exceptions; the status then keeps "Please wait...".
void CalcHashAction(ICalcHashView& AView, TTickFunction ATick = &MonotonicTickMs);
