#pragma once

namespace vl {

class TabControl;

// Lets assistive technology see a tab control as a page tab list: a page tab for each tab,
// named by its caption, the current one selected, each holding its page. Safe to call more than
// once.
void RegisterTabControlAccessibility();

// Tells assistive technology which tab is current now.
void AnnounceCurrentTab(TabControl& tabs);

}  // namespace vl
