// Rasterises the game's icons from the Fluent Emoji Flat set (MIT licence, see
// assets/CREDITS.md) into PNG sprites. Run through scripts/make-icons.sh, which installs the two
// npm packages it needs; the PNGs are committed, so building the game never needs npm.
import { readFileSync, writeFileSync, mkdirSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const require = createRequire(process.env.ICON_TOOLS + "/package.json");
const { Resvg } = require("@resvg/resvg-js");
const set = JSON.parse(readFileSync(require.resolve("@iconify-json/fluent-emoji-flat/icons.json"), "utf8"));

const root = join(dirname(fileURLToPath(import.meta.url)), "..", "assets", "sprites");
// [icon in the set, file written, size in pixels]
const icons = [
  ["airplane", "icons/airplane.png", 128],
  ["airplane-departure", "icons/airplane_departure.png", 128],
  ["police-car", "icons/police_car.png", 128],
  ["police-car-light", "icons/police_light.png", 128],
  ["man-police-officer", "icons/officer.png", 128],
  ["dog", "icons/dog.png", 128],
  ["service-dog", "icons/sniffer_dog.png", 128],
  ["bomb", "icons/bomb.png", 128],
  ["luggage", "icons/luggage.png", 128],
  ["backpack", "icons/backpack.png", 128],
  ["bank", "icons/bank.png", 128],
  ["money-bag", "icons/money_bag.png", 128],
  ["coin", "icons/coin.png", 128],
  ["passport-control", "icons/passport_control.png", 128],
  ["magnifying-glass-tilted-left", "icons/magnifier.png", 128],
  ["shield", "icons/shield.png", 128],
  ["warning", "icons/warning.png", 128],
  ["check-mark-button", "icons/check.png", 128],
  ["cross-mark-button", "icons/cross.png", 128],
  ["locked", "icons/locked.png", 128],
  ["star", "icons/star.png", 128],
  ["glowing-star", "icons/star_glowing.png", 128],
  ["trophy", "icons/trophy.png", 128],
  ["stopwatch", "icons/stopwatch.png", 128],
  ["hourglass-not-done", "icons/hourglass.png", 128],
  ["gear", "icons/gear.png", 128],
  ["house", "icons/home.png", 128],
  ["pause-button", "icons/pause.png", 128],
  ["play-button", "icons/play.png", 128],
  ["kitchen-knife", "icons/knife.png", 128],
  ["water-pistol", "icons/water_pistol.png", 128],
  ["pill", "icons/pill.png", 128],
  ["scissors", "icons/scissors.png", 128],
  ["syringe", "icons/syringe.png", 128],
  ["lipstick", "icons/lipstick.png", 128],
  ["cigarette", "icons/cigarette.png", 128],
  ["speaker-high-volume", "audio_on.png", 96],
  ["muted-speaker", "audio_off.png", 96],
];

for (const [name, file, size] of icons) {
  const icon = set.icons[name];
  if (!icon) throw new Error(`no icon "${name}" in the set`);
  const w = icon.width ?? set.width, h = icon.height ?? set.height;
  const svg = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${w} ${h}" width="${size}" height="${size}">${icon.body}</svg>`;
  const png = new Resvg(svg, { fitTo: { mode: "width", value: size } }).render().asPng();
  mkdirSync(dirname(join(root, file)), { recursive: true });
  writeFileSync(join(root, file), png);
}
console.log(`make-icons: ${icons.length} icons written under assets/sprites`);
