import { useMutation, useQuery, type DocumentNode } from '@apollo/client';
import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { errorText } from '@/core/data/errors';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitButton, KitField, KitInput, KitPage, KitSelect, KitToolbar, kitStyles } from '@/core/ui/compact/kit';
import { confirmDialog } from '@/core/ui/kit/confirmDialog';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useLoadMoreSentinel } from '@/core/ui/lists/useLoadMoreSentinel';
import { loadSavedCards, prefetchCardImages, saveCards, type CardHolder, type SavedCards } from '../utils/cardCache';
import {
  CARD_ACTION_TEXTS,
  CARD_ROWS_AT_A_TIME,
  cardSelection,
  drawnRows,
  createCodesLabel,
  photoFailureText,
  photoProgressText,
  previewLabel,
  statusMessages,
  toggleAll,
  toggleOne,
} from '../utils/cardPages';
import type { CardSchool, IdCard } from '../utils/cardText';
import { safeImageUrl } from '../utils/imageAddress';
import { IdCardDesigner } from './IdCardDesigner';
import styles from './IdCardsPage.module.css';

/** A column of the card table past the check box and the photograph. */
export interface CardColumn {
  head: string;
  cell: (card: IdCard) => ReactNode;
}

/** What the student and the staff page do differently. */
export interface CardPageKind {
  who: CardHolder;
  title: string;
  hints: ReactNode;
  /** Shown under the header: the gate officers online, a line offline. */
  aside?: (online: boolean) => ReactNode;
  /** The list query, sent without variables, and how its answer becomes cards. */
  list: DocumentNode;
  cardsOf: (data: Record<string, unknown>) => IdCard[];
  issue: DocumentNode;
  issueVariables: (ids: string[]) => Record<string, unknown>;
  reissue: DocumentNode;
  reissueVariables: (id: string) => Record<string, unknown>;
  nameOf: (card: IdCard) => string;
  filter: { label: string; choices: (cards: readonly IdCard[]) => ReadonlyArray<readonly [string, string]> };
  search: { label: string; placeholder: string };
  shownRows: (cards: readonly IdCard[], filter: string, search: string) => IdCard[];
  nameHead: string;
  columns: readonly CardColumn[];
  selectAllLabel: string;
}

interface Busy {
  text: string;
  rowId: string | null;
  list: boolean;
}

const IDLE: Busy = { text: '', rowId: null, list: false };

const localDate = (iso: string | null | undefined) => (iso ? new Date(iso).toLocaleDateString() : '');
const localTime = (iso: string) => new Date(iso).toLocaleString();

function Photo({ url }: { url: unknown }) {
  const [broken, setBroken] = useState(false);
  const address = safeImageUrl(url);
  if (!address || broken) return null;
  return <img className={styles.photo} src={address} alt="" onError={() => setBroken(true)} />;
}

/**
 * One card page: the server's list (saved on this computer with its pictures, so cards can still be
 * previewed offline), a filter and a search, a selection, and the actions that issue and replace
 * card codes, which need a connection.
 */
export function IdCardsPage({ kind }: { kind: CardPageKind }) {
  const notify = useNotify();
  const online = useOnlineStatus();
  const school = useAppSelector((state) => state.school.school) as unknown as CardSchool;
  const schoolId = (school?.id as string | undefined) ?? '';
  const query = useQuery<Record<string, unknown>>(kind.list, { fetchPolicy: 'cache-and-network', skip: !online });
  const [issue] = useMutation(kind.issue);
  const [reissue] = useMutation(kind.reissue);
  const [saved, setSaved] = useState<SavedCards | null>(null);
  const [filter, setFilter] = useState('');
  const [search, setSearch] = useState('');
  const [selectedIds, setSelectedIds] = useState<Set<string>>(() => new Set());
  const [busy, setBusy] = useState<Busy>(IDLE);
  const busyRef = useRef(false);
  const [photoStatus, setPhotoStatus] = useState('');
  const [designing, setDesigning] = useState<IdCard[] | null>(null);
  const [drawLimit, setDrawLimit] = useState(CARD_ROWS_AT_A_TIME);

  const serverList = useMemo(() => (query.data ? kind.cardsOf(query.data) : null), [query.data, kind]);

  useEffect(() => {
    if (!schoolId) return undefined;
    let current = true;
    void loadSavedCards(schoolId, kind.who).then((copy) => current && setSaved((known) => known ?? copy));
    return () => {
      current = false;
    };
  }, [schoolId, kind.who]);

  useEffect(() => {
    if (!serverList || !schoolId) return undefined;
    let cancelled = false;
    setPhotoStatus('');
    void (async () => {
      const copy = await saveCards(schoolId, serverList, kind.who);
      if (cancelled) return;
      setSaved(copy);
      const failures = await prefetchCardImages({
        cards: serverList,
        school,
        who: kind.who,
        onProgress: (done, total) => !cancelled && setPhotoStatus(photoProgressText(done, total)),
        isCancelled: () => cancelled,
      });
      if (!cancelled) setPhotoStatus(photoFailureText(failures));
    })();
    return () => {
      cancelled = true;
    };
  }, [serverList, schoolId, school, kind.who]);

  const cards = serverList ?? saved?.cards ?? [];
  const shown = useMemo(() => kind.shownRows(cards, filter, search), [kind, cards, filter, search]);
  const drawn = drawnRows(shown, drawLimit);
  // Another filter or search starts again from the top of its rows.
  useEffect(() => setDrawLimit(CARD_ROWS_AT_A_TIME), [filter, search]);
  const drawMore = useCallback(() => setDrawLimit((limit) => limit + CARD_ROWS_AT_A_TIME), []);
  const sentinel = useLoadMoreSentinel(drawn.length < shown.length, drawMore);
  const selection = cardSelection(shown, selectedIds);
  const queryError = online && query.error ? errorText(query.error, 'Something went wrong.') : '';
  const messages = statusMessages(
    {
      who: kind.who,
      busyText: busy.text,
      queryError,
      online,
      serverList: serverList !== null,
      savedAt: saved?.savedAt ?? null,
      photoStatus,
      loading: online && query.loading,
      cards: cards.length,
      shown: shown.length,
    },
    localTime,
  );

  const run = async (next: Busy, action: () => Promise<unknown>, success: string) => {
    if (busyRef.current) return;
    busyRef.current = true;
    setBusy(next);
    try {
      await action();
      await query.refetch();
      notify('success', success);
    } catch (error) {
      notify('error', errorText(error, CARD_ACTION_TEXTS.failed));
    } finally {
      busyRef.current = false;
      setBusy(IDLE);
    }
  };

  const createAll = () => {
    const ids = selection.withoutCard.map((card) => card.id);
    void run(
      { text: CARD_ACTION_TEXTS.createAllBusy(ids.length, kind.who), rowId: null, list: true },
      () => issue({ variables: kind.issueVariables(ids) }),
      CARD_ACTION_TEXTS.createAllDone(ids.length, kind.who),
    );
  };
  const createOne = (card: IdCard) =>
    void run(
      { text: CARD_ACTION_TEXTS.createOneBusy(kind.nameOf(card)), rowId: card.id, list: false },
      () => issue({ variables: kind.issueVariables([card.id]) }),
      CARD_ACTION_TEXTS.createOneDone,
    );
  const replace = async (card: IdCard) => {
    if (busyRef.current) return;
    const name = kind.nameOf(card);
    const sure = await confirmDialog(CARD_ACTION_TEXTS.replaceQuestion(name, kind.who), {
      confirmLabel: CARD_ACTION_TEXTS.replaceConfirm,
    });
    if (!sure) return;
    await run(
      { text: CARD_ACTION_TEXTS.replaceBusy(name), rowId: card.id, list: false },
      () => reissue({ variables: kind.reissueVariables(card.id) }),
      CARD_ACTION_TEXTS.replaceDone,
    );
  };

  const isBusy = busy.text !== '';
  const hasSelection = selection.selected.length > 0;

  return (
    <KitPage title={kind.title} hint={kind.hints}>
      {kind.aside?.(online)}
      <h2 className={styles.heading}>Cards</h2>
      <KitToolbar>
        <KitField label={kind.filter.label}>
          <KitSelect value={filter} onChange={(e) => setFilter(e.target.value)} options={kind.filter.choices(cards)} />
        </KitField>
        <KitField label={kind.search.label}>
          <KitInput
            type="search"
            value={search}
            placeholder={kind.search.placeholder}
            onChange={(e) => setSearch(e.target.value)}
          />
        </KitField>
        <KitButton kind="ghost" disabled={isBusy || !online || selection.withoutCard.length === 0} onClick={createAll}>
          {createCodesLabel(selection.withoutCard.length, busy.list)}
        </KitButton>
        <KitButton disabled={isBusy || selection.target.length === 0} onClick={() => setDesigning(selection.target)}>
          {previewLabel(selection.target.length, hasSelection)}
        </KitButton>
      </KitToolbar>
      <div className={styles.messages}>
        {messages.map((message) => (
          <p
            key={message.key}
            className={message.key === 'error' ? kitStyles.error : kitStyles.hint}
            role={message.key === 'error' ? 'alert' : 'status'}
            aria-live={message.key === 'busy' ? 'polite' : undefined}
          >
            {message.text}
          </p>
        ))}
      </div>
      {shown.length > 0 && (
        <div className={kitStyles.tableWrap}>
          <table className={kitStyles.table} aria-label="Cards">
            <thead>
              <tr>
                <th>
                  <input
                    type="checkbox"
                    aria-label={kind.selectAllLabel}
                    checked={selection.allSelected}
                    disabled={selection.withCard.length === 0}
                    onChange={(e) => setSelectedIds(toggleAll(e.target.checked, selection))}
                  />
                </th>
                <th aria-label="Photo" />
                <th>{kind.nameHead}</th>
                {kind.columns.map((column) => (
                  <th key={column.head}>{column.head}</th>
                ))}
                <th>Card</th>
                <th aria-label="Actions" />
              </tr>
            </thead>
            <tbody>
              {drawn.map((card) => {
                const name = kind.nameOf(card);
                const withCard = !!card.cardText;
                const rowBusy = busy.rowId === card.id;
                return (
                  <tr key={card.id}>
                    <td>
                      <input
                        type="checkbox"
                        aria-label={`Select ${name}`}
                        disabled={!withCard}
                        checked={withCard && selectedIds.has(card.id)}
                        onChange={(e) => setSelectedIds(toggleOne(selectedIds, card.id, e.target.checked))}
                      />
                    </td>
                    <td>
                      <Photo url={card.image} />
                    </td>
                    <td>{name}</td>
                    {kind.columns.map((column) => (
                      <td key={column.head}>{column.cell(card)}</td>
                    ))}
                    <td>
                      {rowBusy ? (
                        <span className={styles.working}>
                          <span className={styles.spin} aria-hidden /> {withCard ? 'Replacing…' : 'Creating…'}
                        </span>
                      ) : withCard ? (
                        `Issued ${localDate(card.cardIssuedAt)}`
                      ) : (
                        'No card'
                      )}
                    </td>
                    <td className={styles.actions}>
                      {withCard ? (
                        <>
                          <KitButton kind="ghost" disabled={isBusy} onClick={() => setDesigning([card])}>
                            Preview
                          </KitButton>
                          <KitButton kind="ghost" disabled={isBusy || !online} onClick={() => void replace(card)}>
                            Replace card
                          </KitButton>
                        </>
                      ) : (
                        <KitButton kind="ghost" disabled={isBusy || !online} onClick={() => createOne(card)}>
                          Create code
                        </KitButton>
                      )}
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
          {drawn.length < shown.length && <div ref={sentinel} aria-hidden data-list-more style={{ height: 1 }} />}
        </div>
      )}
      {designing && <IdCardDesigner cards={designing} school={school} onClose={() => setDesigning(null)} />}
    </KitPage>
  );
}
