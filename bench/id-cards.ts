/**
 * Times the ID-card downloads in Chromium through the loopback host, on the test build's page
 * "/id-card-cache-test": 200 student cards as a card PDF, as A4 sheets and as a ZIP of 300 dpi PNG
 * images, made as the designer makes them (each card prepared with its QR code), in the demo school's design. Prints the seconds
 * each takes and the seconds per card.
 *
 *   unshare -n bash -c 'ip link set lo up && npm run bench:id-cards'   (from the repository root)
 */
import { launchChromium, openHostPage } from '../e2e/support/browser';
import { NO_SCHOOL_SERVER, startHost } from '../e2e/support/host';
import { DEMO_ID_CARD_SETTINGS } from '../server/src/seed/demo';

const CARDS = 200;

/** What the test page hands a script as `window.qenCardCache`. */
interface CardsPage {
  prepareCard(card: unknown): Promise<unknown>;
  renderCardsPdf(options: Record<string, unknown>): Promise<Blob>;
  buildCardImagesZip(options: Record<string, unknown>): Promise<Blob>;
}

async function main() {
  const host = await startHost(NO_SCHOOL_SERVER);
  const browser = await launchChromium();
  try {
    const page = await openHostPage(browser, host);
    await page.goto(host.launchUrl('/id-card-cache-test'));
    await page.locator('[data-card-cache="ready"]').waitFor({ timeout: 60_000 });
    for (const output of ['card', 'sheet', 'images'] as const) {
      const { ms, bytes } = await page.evaluate(
        async ([count, kind, settings]) => {
          const cards = (window as unknown as { qenCardCache: CardsPage }).qenCardCache;
          const list = Array.from({ length: count }, (_, i) => ({
            id: `s${i}`,
            firstName: 'Adaeze',
            lastName: `Okonkwo ${i}`,
            studentId: `DMC/2024/${String(i).padStart(3, '0')}`,
            classLabel: 'JSS 1 A',
            house: 'Red',
            guardianName: 'Mrs Ngozi Okonkwo',
            guardianPhone: '08031234567',
            cardText: `QEN-S-${i}-bench-card-code-text`,
          }));
          const school = { id: 'bench', name: 'Mirevald Demo College', address: { city: 'Ikeja', state: 'Lagos' } };
          const start = performance.now();
          let blob: Blob;
          if (kind === 'images') {
            blob = await cards.buildCardImagesZip({ cards: list, school, assets: {}, settings });
          } else {
            const prepared = await Promise.all(list.map((card) => cards.prepareCard(card)));
            blob = await cards.renderCardsPdf({ cards: prepared, school, assets: {}, settings, layout: kind });
          }
          return { ms: performance.now() - start, bytes: blob.size };
        },
        [CARDS, output, DEMO_ID_CARD_SETTINGS] as const,
      );
      const label = { card: 'card PDF', sheet: 'A4 sheets', images: 'PNG ZIP' }[output];
      console.log(
        `${label.padEnd(10)} ${CARDS} cards  ${(ms / 1000).toFixed(1)} s  ${(ms / 1000 / CARDS).toFixed(3)} s a card  ${(bytes / 1e6).toFixed(1)} MB`,
      );
    }
  } finally {
    await browser.close();
    await host.stop();
  }
}

main().catch((error: unknown) => {
  console.error(error);
  process.exit(1);
});
