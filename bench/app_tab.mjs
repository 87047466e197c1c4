// What the drivers of the chromium benches share: waiting, the tab's screencast and `tessary app`
// started on a port of its own.
import { spawn } from "node:child_process";

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// The wall clock in milliseconds, as the screencast's frame timestamps read it.
export const nowMs = () => performance.timeOrigin + performance.now();

export async function until(test, ms = 15000, step = 50) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await test();
    if (value || Date.now() > end) return value;
    await sleep(step);
  }
}

// The tab's screencast: every frame kept (its bytes and timestamp), each acknowledged at once.
export async function screencast(page) {
  const session = await page.context().newCDPSession(page);
  const frames = [];
  session.on("Page.screencastFrame", ({ data, metadata, sessionId }) => {
    frames.push({ at: metadata.timestamp * 1000, png: Buffer.from(data, "base64") });
    session.send("Page.screencastFrameAck", { sessionId }).catch(() => {});
  });
  await session.send("Page.startScreencast", { format: "png", everyNthFrame: 1 });
  return { session, frames, stop: () => session.send("Page.stopScreencast") };
}

// `tessary app FOLDER` with its own home; answers the child and the address it prints.
export function startApp(tessary, folder, home) {
  return new Promise((resolve, reject) => {
    const child = spawn(tessary, ["app", folder, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"],
                                                                   env: { ...process.env, TESSARY_HOME: home } });
    child.stdout.once("data", (d) => resolve({ child, url: String(d).split("\n")[0].trim() }));
    child.on("exit", (code) => reject(new Error("tessary app exited " + code)));
  });
}

export function stopApp(app) {
  app.child.removeAllListeners("exit");
  app.child.kill("SIGTERM");
}
