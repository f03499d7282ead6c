import { useApolloClient, useQuery } from '@apollo/client';
import { useEffect, useMemo, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { errorText } from '@/core/data/errors';
import { formatPersonName } from '@/core/format/personName';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitButton, kitStyles, KitDialog } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { enqueueDownload } from '@/features/downloads';
import { ID_CARD_SETTINGS, UPDATE_ID_CARD_SETTINGS } from '../api/idCardSettings';
import { brandingImages, cachedImage, loadCardSettings, saveCardSettings } from '../utils/cardCache';
import {
  DOWNLOADS_NOTE,
  DOWNLOAD_BUSY,
  PAINT_DELAY_MS,
  SETTINGS_FAILED_NOTE,
  SIDE_FILTERS,
  cardDownloadName,
  drawingProgress,
  offlineNotes,
  settingsChanged,
  type CardDownload,
  type SideFilter,
} from '../utils/cardDesigner';
import { buildCardImagesZip } from '../utils/cardImages';
import {
  toCardSettingsInput,
  validateCardSettings,
  withCardDefaults,
  type IdCardSettings,
} from '../utils/cardSettings';
import type { CardSchool, IdCard } from '../utils/cardText';
import { prepareCard } from '../utils/prepareCard';
import { renderCardsPdf } from '../utils/renderCardsPdf';
import { CardSizeEditor } from './CardSizeEditor';
import type { CardAssets } from './IdCardDocument';
import { IdCardPreview } from './IdCardPreview';
import styles from './IdCardDesigner.module.css';

export interface IdCardDesignerProps {
  /** Cards as the page lists them, all of one kind; each is prepared when drawn. */
  cards: readonly IdCard[];
  school: CardSchool | null | undefined;
  onClose: () => void;
}

interface Design {
  saved: IdCardSettings;
  /** The school's design came from this computer's copy, not the server. */
  fromThisComputer: boolean;
}

/** The school's design: the server's answer (kept here for offline use), else the copy kept here, else the standard card. */
function useSchoolDesign(schoolId: string, online: boolean) {
  const query = useQuery(ID_CARD_SETTINGS, { fetchPolicy: 'network-only', skip: !online });
  const [design, setDesign] = useState<Design | null>(null);
  useEffect(() => {
    if (design || query.loading) return undefined;
    let current = true;
    void (async () => {
      const answered = query.data?.idCardSettings;
      if (answered) {
        const saved = withCardDefaults(answered);
        await saveCardSettings(schoolId, saved);
        if (current) setDesign({ saved, fromThisComputer: false });
        return;
      }
      const cached = await loadCardSettings(schoolId);
      if (current) setDesign({ saved: cached ?? withCardDefaults(null), fromThisComputer: cached !== null });
    })();
    return () => {
      current = false;
    };
  }, [design, query.loading, query.data, schoolId]);
  return { design, setDesign, queryError: query.error };
}

/** The school's logo, signature and stamp, from this computer's copy when it has one. */
function useCardAssets(school: CardSchool | null | undefined): CardAssets | null {
  const [assets, setAssets] = useState<CardAssets | null>(null);
  useEffect(() => {
    let current = true;
    const wanted = brandingImages(school);
    void Promise.all(wanted.map((entry) => cachedImage(entry.url, entry.options, entry.key))).then((images) => {
      if (current) setAssets(Object.fromEntries(wanted.map((entry, i) => [entry.name, images[i]])) as CardAssets);
    });
    return () => {
      current = false;
    };
  }, [school]);
  return assets;
}

const displayName = (card: IdCard | undefined) => (card ? formatPersonName({ ...card }) : '');

/**
 * Previews cards exactly as they print, lets the design change for one download or become the
 * school's default, and downloads the cards as a card PDF, A4 sheets or PNG images.
 */
export function IdCardDesigner({ cards, school, onClose }: IdCardDesignerProps) {
  const client = useApolloClient();
  const notify = useNotify();
  const online = useOnlineStatus();
  const schoolId = useAppSelector((state) => (state.school.school.id as string | undefined) ?? '');
  const { design, setDesign, queryError } = useSchoolDesign(schoolId, online);
  const assets = useCardAssets(school);
  const [working, setWorking] = useState<IdCardSettings | null>(null);
  const [index, setIndex] = useState(0);
  const [view, setView] = useState<SideFilter>('both');
  const [busyText, setBusyText] = useState('');
  const [saving, setSaving] = useState(false);
  const busy = busyText !== '';

  useEffect(() => {
    if (design && !working) setWorking(design.saved);
  }, [design, working]);

  const shown = Math.min(index, cards.length - 1);
  const card = cards[shown];
  const problem = working ? validateCardSettings(working) : null;
  const changed = useMemo(() => !!design && !!working && settingsChanged(working, design.saved), [design, working]);

  const saveAsDefault = async () => {
    if (!working) return;
    setSaving(true);
    try {
      const answer = await client.mutate({
        mutation: UPDATE_ID_CARD_SETTINGS,
        variables: { input: toCardSettingsInput(working) },
        fetchPolicy: 'no-cache',
      });
      const saved = withCardDefaults(answer.data?.updateIdCardSettings);
      await saveCardSettings(schoolId, saved);
      setDesign({ saved, fromThisComputer: false });
      setWorking(saved);
      notify('success', "Saved as the school's default card.");
    } catch (error) {
      notify('error', errorText(error, "Couldn't save the default."));
    } finally {
      setSaving(false);
    }
  };

  const download = async (kind: CardDownload) => {
    if (busy || problem || !working || !assets) return;
    setBusyText(DOWNLOAD_BUSY[kind]);
    try {
      await new Promise((resolve) => setTimeout(resolve, PAINT_DELAY_MS));
      let blob: Blob;
      if (kind === 'images') {
        blob = await buildCardImagesZip({
          cards,
          school,
          assets,
          settings: working,
          onProgress: (done, total) => setBusyText(drawingProgress(done, total)),
        });
      } else {
        const prepared = await Promise.all(cards.map(prepareCard));
        const layout = kind === 'pdf' ? 'card' : 'sheet';
        blob = await renderCardsPdf({ cards: prepared, school, assets, settings: working, layout });
      }
      enqueueDownload({ blob, fileName: cardDownloadName(cards, kind) });
    } catch (error) {
      console.error('[IdCardDesigner] download failed:', error);
      notify('error', errorText(error, "Couldn't prepare the file."));
    } finally {
      setBusyText('');
    }
  };

  const ready = design && working && assets;
  const canSave = changed && !problem && !saving && !busy && online;
  const downloadsOff = busy || problem !== null || !ready;

  return (
    <KitDialog className={styles.dialog} label="ID card preview" onClose={() => !busy && onClose()}>
      <header className={styles.head}>
        <div>
          <h2>ID card preview</h2>
          <p className={kitStyles.hint}>
            {cards.length === 1 ? displayName(card) : `${cards.length} cards`}
            {' · '}what you see here is what is downloaded.
          </p>
        </div>
        <KitButton kind="ghost" disabled={busy} onClick={onClose}>
          Close
        </KitButton>
      </header>
      {queryError && design && !design.fromThisComputer && (
        <p className={kitStyles.error} role="alert">
          {SETTINGS_FAILED_NOTE}
          {queryError.message}
        </p>
      )}
      {!online && design && (
        <p className={kitStyles.hint} role="status">
          {offlineNotes(design.fromThisComputer).join(' ')}
        </p>
      )}
      {!ready ? (
        <p>Loading…</p>
      ) : (
        <>
          <div className={styles.body}>
            <div className={styles.stage}>
              <div className={styles.sides} role="group" aria-label="Sides shown">
                {SIDE_FILTERS.map(([value, label]) => (
                  <KitButton
                    key={value}
                    kind={view === value ? 'primary' : 'ghost'}
                    aria-pressed={view === value}
                    onClick={() => setView(value)}
                  >
                    {label}
                  </KitButton>
                ))}
              </div>
              {cards.length > 1 && (
                <div className={styles.pager}>
                  <KitButton kind="ghost" disabled={shown <= 0} onClick={() => setIndex(shown - 1)}>
                    Previous
                  </KitButton>
                  <span aria-live="polite">
                    {displayName(card)} ({shown + 1} of {cards.length})
                  </span>
                  <KitButton kind="ghost" disabled={shown >= cards.length - 1} onClick={() => setIndex(shown + 1)}>
                    Next
                  </KitButton>
                </div>
              )}
              <IdCardPreview card={card} school={school} assets={assets} settings={working} view={view} />
            </div>
            <aside className={styles.side}>
              <CardSizeEditor value={working} onChange={setWorking} disabled={busy} />
              {problem && (
                <p className={kitStyles.error} role="alert">
                  {problem}
                </p>
              )}
              <div className={styles.defaults}>
                <KitButton kind="ghost" disabled={!canSave} onClick={() => void saveAsDefault()}>
                  {saving ? 'Saving…' : 'Save as default'}
                </KitButton>
                {changed && (
                  <button
                    type="button"
                    className={styles.link}
                    disabled={busy}
                    onClick={() => setWorking(design.saved)}
                  >
                    Back to the default
                  </button>
                )}
              </div>
            </aside>
          </div>
        </>
      )}
      <footer className={styles.foot}>
        <p className={kitStyles.hint} aria-live="polite">
          {busyText || DOWNLOADS_NOTE}
        </p>
        <div className={styles.downloads}>
          {(
            [
              ['pdf', 'Download card PDF'],
              ['sheets', 'Download A4 sheets'],
              ['images', 'Download PNG images'],
            ] as const
          ).map(([kind, label]) => (
            <KitButton key={kind} disabled={downloadsOff} onClick={() => void download(kind)}>
              {label}
            </KitButton>
          ))}
        </div>
      </footer>
    </KitDialog>
  );
}
