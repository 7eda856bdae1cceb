#!/usr/bin/python3
"""The browser page in a real browser: headless Chromium driven by WebDriver.

    page_test.py PAGE NAMES_TOOL EXAMPLE_RACES FIXTURES [unittest arguments]

Clicks its buttons, presses its keys, opens race files, copies, prints the
dice sheet to PDF and looks at the pages, and compares what the page makes
and downloads with what the names tool (the native one, NAMES_TOOL) writes
for the same race, seed, count and format, byte for byte.
"""
import base64
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

PAGE, TOOL, EXAMPLES, FIXTURES = (os.path.abspath(a) for a in sys.argv[1:5])
URL = "file://" + PAGE
PREFIX = "quillmarch-names: "


def start_browser(user_data, downloads):
    options = Options()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ("--headless", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking",
                     "--disable-component-update", "--disable-sync",
                     "--user-data-dir=" + user_data, "--window-size=1200,900"):
        options.add_argument(argument)
    # Chromium refuses to run as root inside its sandbox.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"),
                              options=options)
    driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": downloads})
    driver.execute_cdp_cmd("Browser.grantPermissions", {
        "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    return driver


def tool(*args, cwd=None):
    """The native names tool's run: (status, stdout bytes, stderr text)."""
    done = subprocess.run([TOOL, *args], capture_output=True, cwd=cwd,
                          env=dict(os.environ, XDG_CONFIG_HOME=cwd or "/nonexistent"))
    return done.returncode, done.stdout, done.stderr.decode()


def built_in_ids():
    status, out, _ = tool("--list")
    assert status == 0
    return [line.split("\t")[0] for line in out.decode().splitlines()
            if line.endswith("\tbuilt in")]


def of_race(race, name, translation):
    """Whether a name could be the race's: every glossed piece's meaning is
    one of its tables' meanings, or, for a race whose translation is one
    sentence, every word of the name one of its tables' texts."""
    _, tables, _ = tool("--tables", race, "--format", "tsv")
    rows = [line.split("\t") for line in tables.decode().splitlines()[1:]]
    meanings = {row[4] for row in rows}
    if " = " in translation:
        return all(piece.split(" = ", 1)[1] in meanings
                   for piece in translation.split(". "))
    texts = {row[3].lower() for row in rows}
    return all(word.lower() in texts for word in name.split(" "))


def setUpModule():
    global driver, scratch, downloads
    scratch = tempfile.mkdtemp(prefix="quillmarch-web-")
    downloads = os.path.join(scratch, "downloads")
    os.mkdir(downloads)
    driver = start_browser(os.path.join(scratch, "profile"), downloads)


def tearDownModule():
    driver.quit()
    shutil.rmtree(scratch, ignore_errors=True)


class PageTest(unittest.TestCase):
    def setUp(self):
        # Each test starts without the race files an earlier one opened.
        driver.get(URL)
        driver.execute_script("localStorage.clear()")
        self.open_page()

    def open_page(self):
        driver.get(URL)
        WebDriverWait(driver, 20).until(
            lambda d: d.execute_script("return document.body.dataset.ready"))

    def el(self, element_id):
        return driver.find_element(By.ID, element_id)

    def value(self, element_id):
        return self.el(element_id).get_attribute("value")

    def race_buttons(self):
        return driver.find_elements(By.CSS_SELECTOR, "#race-buttons button")

    def choose_race(self, race_id):
        Select(self.el("race")).select_by_value(race_id)

    def fill(self, element_id, text):
        field = self.el(element_id)
        field.clear()
        field.send_keys(text)

    def make_batch(self, race_id, count, seed, unique=False, rolls=False):
        self.choose_race(race_id)
        self.fill("count", str(count))
        self.fill("seed", str(seed))
        for box, wanted in (("unique", unique), ("show-rolls", rolls)):
            if self.el(box).is_selected() != wanted:
                self.el(box).click()
        self.el("make-batch").click()

    def downloaded(self, click, name):
        path = os.path.join(downloads, name)
        if os.path.exists(path):
            os.remove(path)
        click()
        deadline = time.time() + 20
        while time.time() < deadline:
            if os.path.exists(path) and not os.path.exists(path + ".crdownload"):
                with open(path, "rb") as f:
                    return f.read()
            time.sleep(0.05)
        self.fail("no download " + name)

    def open_race_file(self, path):
        self.el("races-part").click()
        self.el("files").send_keys(path)

    # --- The race buttons, the boxes and the keyboard --------------------

    def test_race_buttons_follow_the_registry_with_the_desktop_access_keys(self):
        buttons = self.race_buttons()
        self.assertEqual([b.get_attribute("data-race") for b in buttons],
                         built_in_ids())
        # The desktop program's captions: &Gnomish ... &Eshk'Var, D&row.
        self.assertEqual([b.get_attribute("accesskey") for b in buttons],
                         ["g", "h", "d", "s", "e", "r"])
        self.assertEqual([b.find_element(By.TAG_NAME, "u").text for b in buttons],
                         ["G", "H", "D", "S", "E", "r"])
        self.assertEqual(buttons[0], driver.switch_to.active_element)

    def test_each_button_and_its_access_key_make_a_name_of_its_race(self):
        for button in self.race_buttons():
            race = button.get_attribute("data-race")
            for press in ("click", "key"):
                with self.subTest(race=race, press=press):
                    self.el("clear").click()
                    if press == "click":
                        button.click()
                    else:
                        key = button.get_attribute("accesskey")
                        ActionChains(driver).key_down(Keys.ALT).send_keys(key) \
                            .key_up(Keys.ALT).perform()
                        self.assertEqual(
                            driver.switch_to.active_element.get_attribute("data-race"),
                            race)
                    name, translation = self.value("name"), self.value("translation")
                    self.assertTrue(name)
                    self.assertTrue(of_race(race, name, translation), name)
                    self.assertEqual(self.el("announce").text,
                                     name + ". " + translation)

    def test_enter_on_the_first_button_and_tab_reach_every_control(self):
        driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertTrue(self.value("name"))
        # Every control the Tab key reaches shows where the focus is.
        seen = set()
        body = driver.find_element(By.TAG_NAME, "body")
        for _ in range(60):
            ActionChains(driver).send_keys(Keys.TAB).perform()
            focused = driver.switch_to.active_element
            if focused == body:
                continue
            seen.add(focused.get_attribute("id") or focused.get_attribute("data-race")
                     or focused.tag_name)
            outline = driver.execute_script(
                "const s = getComputedStyle(arguments[0]);"
                "return [s.outlineStyle, parseFloat(s.outlineWidth)];", focused)
            self.assertNotEqual(outline[0], "none", focused.get_attribute("outerHTML")[:80])
            self.assertGreaterEqual(outline[1], 2)
        for wanted in ("copy", "clear", "name", "translation", "race", "count",
                       "seed", "make-batch", "rolls"):
            self.assertIn(wanted, seen)

    def test_every_control_has_a_name(self):
        for part in driver.find_elements(By.TAG_NAME, "details"):
            driver.execute_script("arguments[0].open = true", part)
        for control in driver.find_elements(
                By.CSS_SELECTOR, "button, input, select, textarea, summary"):
            if not control.is_displayed() and control.get_attribute("type") != "file":
                continue
            with self.subTest(control=control.get_attribute("outerHTML")[:80]):
                self.assertTrue(control.accessible_name.strip())

    def test_copy_puts_the_desktop_line_on_the_clipboard_and_clear_empties(self):
        self.race_buttons()[2].click()
        # What the user typed into a box goes as typed.
        self.el("translation").send_keys(" and more")
        self.el("copy").click()
        copied = driver.execute_async_script(
            "navigator.clipboard.readText().then(arguments[0]);")
        self.assertEqual(copied, self.value("name") + ": (Translation - " +
                         self.value("translation") + ").")
        self.assertNotIn("\n", copied)
        ActionChains(driver).key_down(Keys.ALT).send_keys("c").key_up(Keys.ALT).perform()
        self.assertEqual((self.value("name"), self.value("translation")), ("", ""))
        self.el("copy").click()
        copied = driver.execute_async_script(
            "navigator.clipboard.readText().then(arguments[0]);")
        self.assertEqual(copied, ": (Translation - ).")

    def test_a_phone_width_needs_no_sideways_scrolling(self):
        driver.set_window_size(360, 800)
        try:
            width = driver.execute_script(
                "return document.documentElement.scrollWidth")
            self.assertLessEqual(width, driver.execute_script("return innerWidth"))
        finally:
            driver.set_window_size(1200, 900)

    # --- Batches, dice and counts, against the names tool ------------------

    def test_batch_downloads_are_the_tools_bytes(self):
        for race in built_in_ids():
            for seed in ("1", "42", "18446744073709551615"):
                self.make_batch(race, 25, seed)
                for fmt, ext in (("name", "txt"), ("tsv", "tsv"), ("text", "txt"),
                                 ("json", "jsonl")):
                    with self.subTest(race=race, seed=seed, format=fmt):
                        button = driver.find_element(
                            By.CSS_SELECTOR, "#downloads [data-format='%s']" % fmt)
                        got = self.downloaded(button.click,
                                              "%s-%s.%s" % (race, seed, ext))
                        status, want, _ = tool(race, "--seed", seed, "--count", "25",
                                               "--format", fmt)
                        self.assertEqual(status, 0)
                        self.assertEqual(got, want)
        # A batch of many blocks of output, and its list of the first
        # thousand names, which spans blocks too.
        self.make_batch("eshkvar", 30000, "5")
        got = self.downloaded(driver.find_element(
            By.CSS_SELECTOR, "#downloads [data-format='json']").click, "eshkvar-5.jsonl")
        _, want, _ = tool("eshkvar", "--seed", "5", "--count", "30000", "--format", "json")
        self.assertGreater(len(want), 4 * 65536)
        self.assertEqual(got, want)
        listed = [li.text for li in driver.find_elements(By.CSS_SELECTOR, "#batch-list li")]
        _, first, _ = tool("eshkvar", "--seed", "5", "--count", "1000", "--format", "tsv")
        self.assertEqual(listed, [line.replace("\t", ": ")
                                  for line in first.decode().splitlines()])

    def test_the_list_unique_batches_and_rolls_match_the_tool(self):
        self.make_batch("halfling", 40, "7", unique=True, rolls=True)
        listed = [li.text for li in driver.find_elements(By.CSS_SELECTOR, "#batch-list li")]
        _, want, _ = tool("halfling", "--seed", "7", "--count", "40", "--unique",
                          "--show-rolls")
        # The list shows "name: translation [rolls]"; the tool's text format
        # says the same with its own words around it.
        self.assertEqual(
            listed,
            [line.replace(": (Translation - ", ": ").replace("). [", " [")
             for line in want.decode().splitlines()])
        button = driver.find_element(By.CSS_SELECTOR, "#downloads [data-format='json']")
        got = self.downloaded(button.click, "halfling-7.jsonl")
        _, want, _ = tool("halfling", "--seed", "7", "--count", "40", "--unique",
                          "--show-rolls", "--format", "json")
        self.assertEqual(got, want)

    def test_batch_errors_are_the_tools(self):
        cases = [  # count, seed, unique
            ("ten", "1", False),
            ("5", "-3", False),
            ("99999999999", "1", True),
        ]
        for count, seed, unique in cases:
            with self.subTest(count=count, seed=seed):
                self.make_batch("sundrak", count, seed, unique=unique)
                args = ["sundrak", "--count", count, "--seed", seed]
                status, _, err = tool(*(args + (["--unique"] if unique else [])))
                self.assertEqual(status, 2)
                message = err.splitlines()[0][len(PREFIX):]
                self.assertEqual(self.el("batch-status").text,
                                 message.replace(". Try 'quillmarch-names --help'.", ""))
                self.assertFalse(self.el("downloads").is_displayed())
        # More than a browser tab can hold is refused, not attempted.
        self.make_batch("sundrak", 1000001, "1")
        self.assertEqual(self.el("batch-status").text,
                         "The page makes at most 1,000,000 names a batch; "
                         "quillmarch-names makes 1,000,001.")
        self.assertFalse(self.el("downloads").is_displayed())

    def test_real_dice_make_the_tools_name_or_its_error(self):
        _, shown, _ = tool("drow", "--seed", "5", "--show-rolls", "--format", "name")
        line = shown.decode().strip()
        listed = line[line.rindex(" ["):].strip()  # "[d20 4, d100 17, ...]"
        numbers = ", ".join(part.split()[1] for part in listed[1:-1].split(", "))
        _, want, _ = tool("drow", "--seed", "5", "--format", "tsv")
        name, translation = want.decode().rstrip("\n").split("\t")
        self.choose_race("drow")
        self.fill("rolls", numbers + Keys.ENTER)
        self.assertEqual(self.el("dice-result").text, name + ": " + translation)
        self.assertEqual(self.value("name"), name)
        # Whatever the tool takes, the page takes, with the tool's message
        # where it refuses: the list as --show-rolls prints it, a roll off
        # its die, too few rolls, no number.
        for rolls in (listed, "999", "1, 2", "x"):
            with self.subTest(rolls=rolls):
                self.fill("rolls", rolls)
                self.el("make-rolled").click()
                status, out, err = tool("drow", "--rolls", rolls, "--format", "tsv")
                if status == 0:
                    want = ": ".join(out.decode().rstrip("\n").split("\t"))
                else:
                    want = err.strip()[len(PREFIX):]
                self.assertEqual(self.el("dice-result").text, want)

    def test_counts_are_the_tools_list(self):
        self.el("races-part").click()
        self.el("count-names").click()
        WebDriverWait(driver, 60).until(lambda d: self.el("counts").is_displayed())
        rows = [[td.text for td in tr.find_elements(By.TAG_NAME, "td")]
                for tr in driver.find_elements(By.CSS_SELECTOR, "#counts tbody tr")]
        _, want, _ = tool("--list")
        self.assertEqual(rows, [line.split("\t") for line in want.decode().splitlines()])

    # --- The dice sheet ----------------------------------------------------

    def test_the_sheet_is_the_librarys_and_prints_on_its_own(self):
        self.el("sheet-part").click()
        # Drow's sheet: tables of 4, 19, 49 and 52 rows, some of which fit
        # a page and some not.
        self.choose_race("drow")
        frame = self.el("sheet")
        # Each page the frame loads gets a print that only says it was
        # called; this listener runs before the page's own.
        driver.execute_script("""
            const frame = arguments[0];
            frame.addEventListener("load", () => {
              frame.contentWindow.print = () => {
                window.printedSheet = frame.contentDocument.title;
              };
            });""", frame)
        self.el("show-sheet").click()
        WebDriverWait(driver, 10).until(lambda d: frame.get_attribute("title") !=
                                        "Dice sheet")
        shown = frame.get_attribute("srcdoc")
        _, sheet, _ = tool("--tables", "drow", "--format", "html")
        self.assertEqual(shown, sheet.decode())
        # The Print button prints the sheet's own page.
        self.el("print-sheet").click()
        WebDriverWait(driver, 10).until(
            lambda d: d.execute_script("return window.printedSheet"))
        self.assertEqual(driver.execute_script("return window.printedSheet"),
                         "Drow names: dice sheet")
        # What it prints: the sheet's page alone, on white, each page after
        # the first starting with a table's heading or its header row
        # again, a table that fits a page whole on one.
        page_file = os.path.join(scratch, "sheet.html")
        with open(page_file, "wb") as f:
            f.write(sheet)
        driver.get("file://" + page_file)
        pdf = base64.b64decode(driver.execute_cdp_cmd(
            "Page.printToPDF", {"printBackground": True})["data"])
        path = os.path.join(scratch, "sheet.pdf")
        with open(path, "wb") as f:
            f.write(pdf)
        pages = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True,
                               check=True).stdout.decode().split("\f")
        pages = [p for p in pages if p.strip()]
        self.assertGreater(len(pages), 1)
        self.assertIn("Drow names", pages[0])
        headings = [h.text for h in driver.find_elements(By.CSS_SELECTOR, "h2")]
        headers = {" ".join(th.text for th in t.find_elements(By.CSS_SELECTOR, "thead th"))
                   for t in driver.find_elements(By.TAG_NAME, "table")}
        lines = [[" ".join(l.split()) for l in p.splitlines()] for p in pages]
        for number, page in enumerate(lines[1:], 2):
            first = next(l for l in page if l)
            with self.subTest(page=number):
                self.assertTrue(first in headings or first in headers, first)
        for section in driver.find_elements(By.CSS_SELECTOR, "section.sheet-table"):
            rows = section.find_elements(By.CSS_SELECTOR, "tbody tr")
            heading = section.find_elements(By.TAG_NAME, "h2")
            if not heading or len(rows) > 30:
                continue
            cells = rows[-1].find_elements(By.TAG_NAME, "td")
            last = cells[0].text + " " + cells[1].text
            with self.subTest(table=heading[0].text):
                on = [i for i, page in enumerate(lines) if heading[0].text in page]
                self.assertEqual(len(on), 1)
                self.assertTrue(any(l.startswith(last) for l in lines[on[0]]), last)
        prefix = os.path.join(scratch, "sheet")
        subprocess.run(["pdftoppm", "-r", "20", "-f", "1", "-l", "1", path, prefix],
                       check=True)
        picture = [f for f in os.listdir(scratch) if f.startswith("sheet-")][0]
        self.assertTrue(margin_is_white(os.path.join(scratch, picture)))

    # --- Race files --------------------------------------------------------

    def test_an_opened_race_file_joins_the_races_until_removed(self):
        example = os.path.join(EXAMPLES, "glass-choir.toml")
        self.open_race_file(example)
        WebDriverWait(driver, 10).until(lambda d: len(self.race_buttons()) == 7)
        self.assertEqual(self.race_buttons()[-1].text, "Glass Choir")
        self.open_page()  # remembered
        self.assertEqual(self.race_buttons()[-1].get_attribute("data-race"),
                         "glass-choir")
        self.make_batch("glass-choir", 30, "9")
        got = self.downloaded(
            driver.find_element(By.CSS_SELECTOR, "#downloads [data-format='tsv']").click,
            "glass-choir-9.tsv")
        _, want, _ = tool("--races", example, "glass-choir", "--seed", "9",
                          "--count", "30", "--format", "tsv")
        self.assertEqual(got, want)
        self.el("races-part").click()
        driver.find_element(By.CSS_SELECTOR, "#own-races button").click()
        self.open_page()
        self.assertEqual(len(self.race_buttons()), 6)

    def test_a_bad_race_file_is_refused_in_the_tools_words(self):
        broken = os.path.join(FIXTURES, "broken.toml")
        self.open_race_file(broken)
        WebDriverWait(driver, 10).until(lambda d: self.el("file-errors").text)
        _, _, err = tool("--races", "broken.toml", "--list", cwd=FIXTURES)
        self.assertEqual(self.el("file-errors").text, err.strip()[len(PREFIX):])
        self.assertEqual(len(self.race_buttons()), 6)

    def test_a_remembered_file_that_no_longer_loads_leaves_the_rest_working(self):
        files = []
        for folder, name in ((FIXTURES, "broken.toml"), (EXAMPLES, "glass-choir.toml")):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                files.append({"name": name, "text": f.read()})
        driver.execute_script(
            "localStorage.setItem('quillmarch.races', JSON.stringify(arguments[0]))", files)
        self.open_page()
        _, _, err = tool("--races", "broken.toml", "--list", cwd=FIXTURES)
        self.assertEqual(self.el("file-errors").text,
                         "Your remembered race file no longer loads: " +
                         err.strip()[len(PREFIX):])
        self.assertEqual(self.race_buttons()[-1].get_attribute("data-race"), "glass-choir")
        self.race_buttons()[0].click()
        self.assertTrue(self.value("name"))

    def test_a_dropped_file_is_opened_and_any_race_saves_as_a_race_file(self):
        with open(os.path.join(EXAMPLES, "hill-clans.toml"), encoding="utf-8") as f:
            text = f.read()
        driver.execute_script("""
            const data = new DataTransfer();
            data.items.add(new File([arguments[0]], "hill-clans.toml"));
            document.body.dispatchEvent(new DragEvent("drop", {dataTransfer: data,
                                                               bubbles: true}));
        """, text)
        WebDriverWait(driver, 10).until(lambda d: len(self.race_buttons()) == 7)
        for race in ("hill-clans", "eshkvar"):
            with self.subTest(race=race):
                self.choose_race(race)
                got = self.downloaded(self.el("export").click, race + ".toml")
                _, want, _ = tool("--races", os.path.join(EXAMPLES, "hill-clans.toml"),
                                  "--export", race)
                self.assertEqual(got, want)


def margin_is_white(ppm):
    """Whether the top margin of a page's picture is white all across: no
    dark ground of the screen's page around the sheet."""
    with open(ppm, "rb") as f:
        data = f.read()
    magic, width, height, _maximum, pixels = data.split(maxsplit=4)
    assert magic == b"P6"
    rows = int(height) // 30
    top = pixels[:int(width) * rows * 3]
    return all(value > 230 for value in top)


if __name__ == "__main__":
    if not os.path.exists(PAGE):
        print("no page at " + PAGE + " (no em++ here): skipped")
        sys.exit(77)
    unittest.main(argv=[sys.argv[0]] + sys.argv[5:], verbosity=2)
