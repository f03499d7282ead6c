import { KitButton } from '@/core/ui/compact/kit';
import { printHtml } from '@/core/ui/print';
import { enqueueDownload } from '@/features/downloads';
import type { GeneratedBatch } from '../api/resultPins';
import { useWebsite } from '../hooks/useWebsite';
import {
  CARDS_PRINT_AFTER_MS,
  cardAddress,
  groupedPin,
  resultCardsFile,
  resultCardsPage,
  type CardSheet,
} from '../utils/resultCards';
import styles from './WebsiteResultPins.module.css';

/**
 * A batch just generated, with its PINs: the only time they are shown. Printing and the CSV use the
 * same cards; "Done" drops them for good.
 */
export function NewPinBatch({ batch, sheet, onDone }: { batch: GeneratedBatch; sheet: CardSheet; onDone: () => void }) {
  const { notify } = useWebsite();
  const address = cardAddress(sheet.siteUrl);

  const print = async () => {
    try {
      await printHtml(resultCardsPage(sheet), { printAfterMs: CARDS_PRINT_AFTER_MS });
    } catch (error) {
      notify('error', error instanceof Error && error.message ? error.message : 'Could not print the cards.');
    }
  };

  return (
    <section aria-label="New cards">
      <div className={styles.noPrint}>
        <h2 className={styles.cardTitle}>{`${batch.count} new cards — ${batch.label || batch.batch}`}</h2>
        <div className={styles.line}>
          <KitButton onClick={() => void print()}>Print cards</KitButton>
          <KitButton kind="ghost" onClick={() => enqueueDownload(resultCardsFile(batch.batch, sheet))}>
            Download CSV
          </KitButton>
          <KitButton kind="ghost" onClick={onDone}>
            Done
          </KitButton>
        </div>
        <p className={styles.notice} role="alert">
          Print or download these now — the PINs can&apos;t be shown again once you leave this page.
        </p>
      </div>
      <ul className={styles.grid} aria-label="Cards">
        {batch.pins.map(({ serial, pin }) => (
          <li key={serial} className={styles.pinCard}>
            <strong>{sheet.schoolName}</strong>
            <span>{`Serial: ${serial}`}</span>
            <span>{`PIN: ${groupedPin(pin)}`}</span>
            {address && <span className={styles.address}>{address}</span>}
          </li>
        ))}
      </ul>
    </section>
  );
}
