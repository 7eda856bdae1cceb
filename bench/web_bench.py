#!/usr/bin/python3
"""The browser page's figures beside the native names tool, in one run.

    web_bench.py PAGE NAMES_TOOL [--runs N] [--count N]

Prints one line per figure, "measure|figure|target|verdict", for
scripts/bench's table:

  - opening the page to its first name: the page loaded afresh in headless
    Chromium and its first race button pressed the moment it is ready;
    milliseconds from the start of the navigation to the name being in its
    box, the median of --runs loads in one browser, and the first load of
    a browser that has just started;
  - names per second of a batch of --count names (the page's module
    writing them in the name format, as its downloads do) for every race,
    beside quillmarch-names writing the same batch to /dev/null, the two
    taking turns three times and the best of each counting.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

FIRST_NAME_MS = 100
RATIO = 0.25


def browser(profile):
    options = Options()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ("--headless", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking",
                     "--disable-component-update", "--disable-sync",
                     "--user-data-dir=" + profile):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


# Presses the first race button the moment the page says it is ready, as
# a user's press would, without WebDriver's round trips in the figure.
PRESS_WHEN_READY = """
new MutationObserver((changes, observer) => {
  if (document.body && document.body.dataset.ready) {
    observer.disconnect();
    document.querySelector("#race-buttons button").click();
  }
}).observe(document, {attributes: true, subtree: true,
                      attributeFilter: ["data-ready"]});
"""


def first_name_ms(driver, url):
    """Navigation start to the first name in its box, in milliseconds."""
    driver.get("about:blank")
    driver.get(url)
    WebDriverWait(driver, 30).until(lambda d: d.execute_script(
        "return window.quillmarchPage && quillmarchPage.timings.firstName"))
    return driver.execute_script("return quillmarchPage.timings.firstName")


def page_rate(driver, race, count):
    """Names per second of the page's module making a batch."""
    seconds = driver.execute_script("""
        const start = performance.now();
        const result = Module.runTool({race: arguments[0], seed: "1",
                                       count: arguments[1], format: "name"});
        if (result.status !== 0) throw new Error(result.err);
        return (performance.now() - start) / 1000;""", race, str(count))
    return count / seconds


def tool_rate(tool, race, count):
    start = time.perf_counter()
    subprocess.run([tool, race, "--seed", "1", "--count", str(count), "--format", "name"],
                   stdout=subprocess.DEVNULL, check=True)
    return count / (time.perf_counter() - start)


def verdict(ok):
    return "met" if ok else "MISSED"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("tool")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--count", type=int, default=2_000_000)
    args = parser.parse_args()
    url = "file://" + os.path.abspath(args.page)
    scratch = tempfile.mkdtemp(prefix="quillmarch-web-bench-")
    env_home = os.path.join(scratch, "config")
    os.environ["XDG_CONFIG_HOME"] = env_home  # the built-in races alone
    driver = browser(os.path.join(scratch, "profile"))
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                           {"source": PRESS_WHEN_READY})
    try:
        cold = first_name_ms(driver, url)
        warm = statistics.median(first_name_ms(driver, url) for _ in range(args.runs))
        print("page: open to first name, ms (median of %d)|%.0f|<= %d|%s"
              % (args.runs, warm, FIRST_NAME_MS, verdict(warm <= FIRST_NAME_MS)))
        print("page: the same, a browser's first page, ms|%.0f|-|-" % cold)
        races = [line.split("\t")[0] for line in subprocess.run(
            [args.tool, "--list"], capture_output=True, text=True,
            check=True).stdout.splitlines() if line.endswith("\tbuilt in")]
        for race in races:
            page, native = 0.0, 0.0
            for _ in range(3):
                page = max(page, page_rate(driver, race, args.count))
                native = max(native, tool_rate(args.tool, race, args.count))
            ratio = page / native
            print("page %s batch, M names/s (tool: %.2f)|%.2f (%.2fx)|>= %.2fx|%s"
                  % (race, native / 1e6, page / 1e6, ratio, RATIO, verdict(ratio >= RATIO)))
        print("page size, bytes|%d|<= 1048576|%s"
              % (os.path.getsize(args.page), verdict(os.path.getsize(args.page) <= 1 << 20)))
    finally:
        driver.quit()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
