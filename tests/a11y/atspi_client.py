#!/usr/bin/python3
"""Runs one report in the program through the accessibility bus, as assistive technology
does: every control is found by its role and name, every step is an action, a text set
through the editable-text interface or a table row selected; no coordinates.

    atspi_client.py PROGRAM OUTDIR

Starts PROGRAM, opens the window's system menu, reads its items and rolls the window up and
back by them, sets the period (1 January to today) and the customer range (the first
customer picked in the lookup by CUST1's button, the last one by CUST2's), presses OK, reads
the preview's page count, exports a PDF into OUTDIR through the save dialog, checks its page
count, and closes the preview, which ends the program. Exit 0 when all of it worked."""

import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TITLE = "客戶區間商品數量表"
STEP_LIMIT = 60  # seconds any one thing may take to appear


class Failure(Exception):
    pass


def log(text):
    print(text, flush=True)


# What the program announced without being asked: (event type, role, name, detail1).
heard = []


def on_event(event):
    try:
        heard.append((event.type, event.source.getRole(), event.source.name, event.detail1))
    except Exception:  # a source that went away
        pass


def pump(seconds):
    """Lets the bus deliver the program's announcements for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait_for(what, find, limit=STEP_LIMIT):
    """Polls find() until it returns something; fails with `what` after the limit."""
    end = time.monotonic() + limit
    while True:
        try:
            found = find()
        except Exception:  # a node that went away while it was read
            found = None
        if found:
            return found
        if time.monotonic() > end:
            raise Failure("not found within %ds: %s" % (limit, what))
        pump(0.2)


def descendants(node, depth=0):
    if node is None or depth > 40:
        return
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is None:
            continue
        yield child
        # The cells of a table are leaves; no need to walk a big grid twice.
        yield from descendants(child, depth + 1)


def find(node, role, name=None, description=None, pattern=None):
    for n in descendants(node):
        try:
            if n.getRole() != role:
                continue
            if name is not None and n.name != name:
                continue
            if pattern is not None and not re.search(pattern, n.name or ""):
                continue
            if description is not None and n.description != description:
                continue
            return n
        except Exception:
            continue
    return None


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def press(node, what):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() in ("press", "click"):
            action.doAction(i)
            log("pressed " + what)
            return
    raise Failure("%s has no press action (actions: %s)"
                  % (what, [action.getName(i) for i in range(action.nActions)]))


def set_text(node, text, what):
    node.queryEditableText().setTextContents(text)
    got = node.queryText().getText(0, -1)
    if got != text:
        raise Failure("%s reads %r after %r was set" % (what, got, text))
    log("%s = %s" % (what, text))


def text_of(node):
    return node.queryText().getText(0, -1)


def labelled_by(node):
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return []


def edit_of(window, label, end):
    """The text of one end ("起" or "迄") of a criteria row, named by the row's label."""
    return wait_for("the edit %s %s" % (label, end),
                    lambda: find(window, pyatspi.ROLE_TEXT, name=label, description=end))


def pick_customer(app, window, end, row_of):
    """Opens the lookup with the customer edit's button, selects a row, presses OK."""
    def panels():
        found = [n for n in descendants(window) if n.getRole() == pyatspi.ROLE_PANEL and n.name == "客戶區間"]
        return found if len(found) == 2 else None
    # The two customer edits in window order; the button inside each is named by what it does.
    panel = wait_for("the two customer edits", panels)[0 if end == "起" else 1]
    button = wait_for("the lookup button of 客戶區間 " + end,
                      lambda: find(panel, pyatspi.ROLE_PUSH_BUTTON, name="查詢客戶"))
    press(button, "查詢客戶 (" + end + ")")
    dialog = wait_for("the lookup dialog", lambda: find(app, pyatspi.ROLE_DIALOG, name="資料查詢擷取"))
    grid = wait_for("the lookup grid", lambda: find(dialog, pyatspi.ROLE_TABLE))
    table = grid.queryTable()
    wait_for("rows in the lookup grid", lambda: table.nRows > 0)
    titles = [table.getColumnDescription(c) for c in range(table.nColumns)]
    if not all(titles):
        raise Failure("a column of the lookup grid has no title: %r" % titles)
    row = row_of(table.nRows)
    code = table.getAccessibleAt(row, 0).name
    if not table.addRowSelection(row):
        raise Failure("the lookup grid did not take row %d" % row)
    wait_for("row %d selected" % row, lambda: table.isRowSelected(row))
    log("lookup: columns %s, %d rows shown, row %d is %s" % (titles, table.nRows, row, code))
    press(wait_for("the lookup's OK", lambda: find(dialog, pyatspi.ROLE_PUSH_BUTTON, pattern="^確定")), "the lookup's OK")
    wait_for("the lookup dialog to close",
             lambda: find(app, pyatspi.ROLE_DIALOG, name="資料查詢擷取") is None, 30)
    return code


def by_name(node, name):
    return next((n for n in descendants(node) if n.name == name), None)


def system_menu(app, window):
    """Opens the frame's system menu by its caption button, reads its items by role and name,
    rolls the window up by the menu's item and puts it back by the caption's button."""
    press(wait_for("the system menu button", lambda: by_name(window, "系統功能表")), "系統功能表")
    menu = wait_for("the system menu", lambda: find(app, pyatspi.ROLE_POPUP_MENU))
    items = wait_for("the system menu's items", lambda: [
        n for n in descendants(menu) if n.getRole() in (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_SEPARATOR)])
    names = [n.name if n.getRole() == pyatspi.ROLE_MENU_ITEM else "-" for n in items]
    log("system menu: %s" % names)
    if names != ["Minimize", "Maximize", "RollUp", "-", "Close"]:
        raise Failure("the system menu reads %r" % names)
    if not items[0].getState().contains(pyatspi.STATE_FOCUSED):
        raise Failure("the menu's first item is not the focused one")
    pump(0.5)
    if not any(role == pyatspi.ROLE_MENU_ITEM and name == "Minimize" and detail == 1
               and kind.startswith("object:state-changed:focused") for kind, role, name, detail in heard):
        raise Failure("the highlighted menu item was not announced")
    press(items[2], "the menu's RollUp")
    wait_for("the system menu to close", lambda: find(app, pyatspi.ROLE_POPUP_MENU) is None, 30)
    unroll = wait_for("the caption's 展開 (the window rolled up)", lambda: by_name(window, "展開"))
    press(unroll, "展開")
    wait_for("the caption's 捲起 (the window back)", lambda: by_name(window, "捲起"))


def main():
    program, outdir = sys.argv[1], sys.argv[2]
    log("starting " + program)
    process = subprocess.Popen([program], cwd=os.path.dirname(program))
    try:
        run(process, outdir)
    except Failure as failure:
        log("FAILED: %s" % failure)
        process.kill()
        process.wait()
        return 1
    except Exception as error:  # a bus call that failed
        log("FAILED: %s: %s" % (type(error).__name__, error))
        process.kill()
        process.wait()
        return 1
    return 0


def run(process, outdir):
    pyatspi.Registry.registerEventListener(on_event, "object:state-changed:focused", "focus:",
                                           "object:property-change:accessible-value", "object:value-changed")
    app = wait_for("the program on the accessibility bus", lambda: application(process.pid))
    window = wait_for("the main window, a frame named " + TITLE,
                      lambda: find(app, pyatspi.ROLE_FRAME, name=TITLE))
    log("main window: %s" % window.name)
    system_menu(app, window)

    first = edit_of(window, "查詢區間", "起")
    last = edit_of(window, "查詢區間", "迄")
    if "查詢區間" not in labelled_by(first) and not any(
            r.getRelationType() == pyatspi.RELATION_LABEL_FOR
            for l in [find(window, pyatspi.ROLE_LABEL, name="查詢區間")] if l
            for r in l.getRelationSet()):
        raise Failure("the period's edit is related to no label")
    today = text_of(last)
    match = re.match(r"^(\d{4})(\D)\d{1,2}\D\d{1,2}$", today)
    if not match:
        raise Failure("the date edit shows %r, not a date" % today)
    year, separator = match.group(1), match.group(2)
    set_text(first, "%s%s01%s01" % (year, separator, separator), "查詢區間 起")
    set_text(last, today, "查詢區間 迄")

    code_from = pick_customer(app, window, "起", lambda rows: 0)
    code_to = pick_customer(app, window, "迄", lambda rows: rows - 1)
    shown_from = text_of(edit_of(window, "客戶區間", "起"))
    shown_to = text_of(edit_of(window, "客戶區間", "迄"))
    if (shown_from, shown_to) != (code_from, code_to):
        raise Failure("customer range shows %r..%r, picked %r..%r" % (shown_from, shown_to, code_from, code_to))
    set_text(wait_for("the minimum", lambda: find(window, pyatspi.ROLE_TEXT, name="篩選額度")), "", "篩選額度")

    ok = wait_for("OK", lambda: find(window, pyatspi.ROLE_PUSH_BUTTON, name="確定"))
    press(ok, "OK")

    preview = wait_for("the preview", lambda: find(app, pyatspi.ROLE_DIALOG, name=TITLE), 180)
    count_label = wait_for("the page count", lambda: find(preview, pyatspi.ROLE_LABEL, pattern=r"^共 \d+ 頁$"))
    pages = int(re.search(r"\d+", count_label.name).group(0))
    page = wait_for("the page", lambda: find(preview, pyatspi.ROLE_SCROLL_PANE, name="報表頁面")
                    or find(preview, pyatspi.ROLE_FILLER, name="報表頁面")
                    or next((n for n in descendants(preview) if n.name == "報表頁面"), None))
    log("preview: %d pages; the page says %r" % (pages, page.description))
    if page.description != "第 1 頁，共 %d 頁" % pages:
        raise Failure("the page describes itself as %r" % page.description)
    number = wait_for("the page number", lambda: find(preview, pyatspi.ROLE_SPIN_BUTTON, name="頁碼"))
    if int(number.queryValue().currentValue) != 1:
        raise Failure("the page number reads %r" % number.queryValue().currentValue)
    wait_for("the zoom", lambda: find(preview, pyatspi.ROLE_LABEL, name="縮放比例"))

    press(wait_for("匯出 PDF", lambda: find(preview, pyatspi.ROLE_PUSH_BUTTON, name="匯出 PDF")), "匯出 PDF")
    save = wait_for("the save dialog", lambda: find(app, pyatspi.ROLE_DIALOG, name="匯出 PDF"))
    target = os.path.join(outdir, "report.pdf")

    def file_name_edit():
        edits = [n for n in descendants(save)
                 if n.getRole() == pyatspi.ROLE_TEXT and n.getState().contains(pyatspi.STATE_EDITABLE)]
        focused = [n for n in edits if n.getState().contains(pyatspi.STATE_FOCUSED)]
        return (focused or edits or [None])[0]
    set_text(wait_for("the save dialog's file name", file_name_edit), target, "file name")
    press(wait_for("the save button",
                   lambda: find(save, pyatspi.ROLE_PUSH_BUTTON, pattern=r"^(Save|儲存|存檔)")), "save")
    wait_for(target, lambda: os.path.exists(target) and os.path.getsize(target) > 0)
    wait_for("the save dialog to close", lambda: find(app, pyatspi.ROLE_DIALOG, name="匯出 PDF") is None, 30)
    time.sleep(0.5)
    info = subprocess.run(["pdfinfo", target], capture_output=True, text=True)
    written = re.search(r"^Pages:\s+(\d+)", info.stdout, re.M)
    if not written or int(written.group(1)) != pages:
        raise Failure("the PDF has %s pages, the preview %d" % (written.group(1) if written else "no", pages))
    log("exported %s: %s pages" % (target, written.group(1)))

    # The gauge announced the run's progress; the focus moving to a control (the page when the
    # preview came up) was announced with the control's name.
    pump(0.5)
    if not any(role == pyatspi.ROLE_PROGRESS_BAR and name == "執行進度" and "value" in kind
               for kind, role, name, _ in heard):
        raise Failure("the gauge announced no value change")
    if not any(name in ("客戶區間", "查詢區間", "報表頁面") and kind.startswith("object:state-changed:focused")
               and detail == 1 for kind, role, name, detail in heard):
        raise Failure("no focus announcement of a named control (heard %s)"
                      % sorted({(k, n) for k, _, n, _ in heard}))
    log("announcements heard: %d" % len(heard))

    press(wait_for("the preview's close", lambda: find(preview, pyatspi.ROLE_PUSH_BUTTON, name="關閉")), "close")
    try:
        status = process.wait(timeout=STEP_LIMIT)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end after the preview closed")
    if status != 0:
        raise Failure("the program ended with status %d" % status)
    log("the program ended with 0")


if __name__ == "__main__":
    sys.exit(main())
