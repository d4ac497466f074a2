// The README's picture of the browser version: a level of the game in Debian's chromium at a
// phone's size held sideways (844x390), the touch controls up.
//   node web/tests/picture.mjs OUT.png      (the site: DOVO_WEB_SITE, else build/web)
import * as h from "./harness.mjs";

const out = process.argv[2];
if (!out) throw new Error("usage: picture.mjs OUT.png");
const server = await h.serveSite();
const browser = await h.launchBrowser();
try {
  const page = await h.openGame(browser.context, server.url + "?no-worker", {viewport: {width: 844, height: 390}});
  const answer = await h.run(page, ["pref CurrentMode 1", "pref SelectedLevel 1", "load DovovOzuzuGameplay",
                                    "wait 1", "key Space", "wait-until 10 DovovOzuzuGameManager.OkButton == active",
                                    "press DovovOzuzuGameManager.OK", "drive 1 0", "wait 2.5", "drive 0 0", ""].join("\n"));
  if (answer.status !== 0) throw new Error(answer.err);
  await page.waitForTimeout(500);
  await page.screenshot({path: out});
} finally {
  await browser.close();
  server.stop();
}
