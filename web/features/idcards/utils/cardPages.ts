/**
 * What the student and staff ID-card pages show and do, as plain functions: the rows a filter and a
 * search leave, the selection and what a preview takes, the buttons' texts, and the messages under
 * the toolbar in the order they appear.
 */
import type { CardHolder } from './cardCache';
import type { IdCard } from './cardText';

/** "1 student", "3 students"; on the staff page "1 staff member", "3 staff members". */
export function countPhrase(n: number, who: CardHolder): string {
  const noun = who === 'staff' ? 'staff member' : 'student';
  return `${n} ${noun}${n === 1 ? '' : 's'}`;
}

export const hasCard = (card: IdCard) => !!card.cardText;

export const ALL_CHOICE = '';

/** The class filter: every class the cards are in, by its label; "All classes" first. */
export function classChoices(cards: readonly IdCard[]): Array<readonly [string, string]> {
  const labels = new Map<string, string>();
  for (const card of cards) {
    if (card.classSection && !labels.has(card.classSection)) labels.set(card.classSection, card.classLabel || 'Class');
  }
  const classes = [...labels].sort((a, b) => a[1].localeCompare(b[1], undefined, { numeric: true }));
  return [[ALL_CHOICE, 'All classes'], ...classes];
}

export const STAFF_TYPE_CHOICES: ReadonlyArray<readonly [string, string]> = [
  [ALL_CHOICE, 'All staff'],
  ['Teacher', 'Teachers'],
  ['NonTeachingStaff', 'Non-teaching staff'],
];

const joined = (...parts: unknown[]) =>
  parts
    .map((part) => (part === null || part === undefined ? '' : String(part)))
    .join(' ')
    .toLowerCase();

/** A student shows when in the class chosen (any when none) and the search is part of their name or number. */
export function shownStudentRows(cards: readonly IdCard[], classSection: string, search: string): IdCard[] {
  const wanted = search.trim().toLowerCase();
  return cards.filter(
    (card) =>
      (!classSection || card.classSection === classSection) &&
      joined(card.firstName, card.lastName, card.studentId).includes(wanted),
  );
}

/** Every word of the search must occur in the title, names, role or department, in any order. */
export function shownStaffRows(cards: readonly IdCard[], staffType: string, search: string): IdCard[] {
  const words = search.toLowerCase().split(/\s+/).filter(Boolean);
  return cards.filter((card) => {
    if (staffType && card.staffType !== staffType) return false;
    const haystack = joined(card.title, card.firstName, card.lastName, card.roleLabel, card.departmentLabel);
    return words.every((word) => haystack.includes(word));
  });
}

/** Rows of the card table drawn at first, and added each time the table is scrolled to its end. */
export const CARD_ROWS_AT_A_TIME = 50;

/**
 * The shown rows the table draws: a school's whole list is well over a thousand rows, each with its
 * photograph, and drawing them all held the page for seconds. The filter, the search, the selection
 * and the buttons still work on every shown row.
 */
export const drawnRows = (shown: readonly IdCard[], limit: number): readonly IdCard[] =>
  shown.length > limit ? shown.slice(0, limit) : shown;

export interface CardSelection {
  withoutCard: IdCard[];
  withCard: IdCard[];
  /** The shown rows with a card that are selected. */
  selected: IdCard[];
  /** What "Preview and download" opens: the selected rows, else every shown row with a card. */
  target: IdCard[];
  /** Whether the header box is ticked: every shown row with a card is selected. */
  allSelected: boolean;
}

/** The selection as the shown rows see it; a selected row the filter hides is kept, not counted. */
export function cardSelection(shown: readonly IdCard[], selectedIds: ReadonlySet<string>): CardSelection {
  const withCard = shown.filter(hasCard);
  const withoutCard = shown.filter((card) => !hasCard(card));
  const selected = withCard.filter((card) => selectedIds.has(card.id));
  return {
    withoutCard,
    withCard,
    selected,
    target: selected.length > 0 ? selected : withCard,
    // A box is not shown ticked over nothing.
    allSelected: withCard.length > 0 && selected.length === withCard.length,
  };
}

/** Ticking the header box selects exactly the shown rows with a card; unticking clears every selection. */
export function toggleAll(ticked: boolean, selection: CardSelection): Set<string> {
  return new Set(ticked ? selection.withCard.map((card) => card.id) : []);
}

export function toggleOne(selectedIds: ReadonlySet<string>, id: string, ticked: boolean): Set<string> {
  const next = new Set(selectedIds);
  if (ticked) next.add(id);
  else next.delete(id);
  return next;
}

export function createCodesLabel(withoutCard: number, listBusy: boolean): string {
  return listBusy ? 'Creating codes…' : `Create codes for ${withoutCard} without a card`;
}

export function previewLabel(target: number, hasSelection: boolean): string {
  return `Preview and download ${target} ${hasSelection ? 'selected ' : ''}${target === 1 ? 'card' : 'cards'}`;
}

/** The busy and success texts of the page's three actions. */
export const CARD_ACTION_TEXTS = {
  createAllBusy: (n: number, who: CardHolder) => `Creating card codes for ${countPhrase(n, who)}…`,
  createAllDone: (n: number, who: CardHolder) =>
    `Card codes created for ${countPhrase(n, who)}. Preview and download their cards.`,
  createOneBusy: (name: string) => `Creating a card code for ${name}…`,
  createOneDone: 'Card code created.',
  replaceBusy: (name: string) => `Replacing ${name}'s card…`,
  replaceDone: 'New card code created. Download and print the new card.',
  replaceQuestion: (name: string, who: CardHolder) =>
    who === 'staff'
      ? `Replace ${name}'s card? The code on the card they have now will stop matching them.`
      : `Replace ${name}'s card? The card they have now will stop working at the gate.`,
  replaceConfirm: 'Replace the card',
  failed: 'Something went wrong.',
} as const;

/** The photo status while pictures are saved, and after: how many could not be. */
export function photoProgressText(done: number, total: number): string {
  return done < total ? `Saving photos for offline use… ${done} of ${total}` : '';
}

export function photoFailureText(failures: number): string {
  if (failures <= 0) return '';
  return `${failures} ${failures === 1 ? 'photo' : 'photos'} could not be saved for offline use.`;
}

export interface PageStatus {
  who: CardHolder;
  busyText: string;
  queryError: string;
  online: boolean;
  /** Whether the server's list has arrived. */
  serverList: boolean;
  /** When the copy saved on this computer was made, or none. */
  savedAt: string | null;
  photoStatus: string;
  loading: boolean;
  cards: number;
  shown: number;
}

export interface StatusMessage {
  key: 'busy' | 'error' | 'saved' | 'noSaved' | 'photos' | 'loading' | 'empty';
  text: string;
}

const OFFLINE_EMPTY: Record<CardHolder, string> = {
  student: 'You are offline and no cards are saved on this computer yet. Open this screen once with a connection.',
  staff: 'You are offline and no staff cards are saved on this computer yet. Open this screen once with a connection.',
};
const NOTHING_FOUND: Record<CardHolder, string> = { student: 'No students found.', staff: 'No staff found.' };

/** Whether the page is showing the copy saved here instead of the server's list. */
export const showsSavedCopy = (status: Pick<PageStatus, 'serverList' | 'savedAt' | 'online' | 'queryError'>) =>
  !status.serverList && status.savedAt !== null && (!status.online || status.queryError !== '');

/** The messages under the toolbar, in their order, each only while its condition holds. */
export function statusMessages(status: PageStatus, formatTime: (iso: string) => string): StatusMessage[] {
  const messages: StatusMessage[] = [];
  if (status.busyText) messages.push({ key: 'busy', text: `${status.busyText} Please wait.` });
  if (status.queryError) messages.push({ key: 'error', text: status.queryError });
  if (showsSavedCopy(status)) {
    messages.push({
      key: 'saved',
      text:
        `${status.online ? 'The server could not be reached. ' : 'You are offline. '}` +
        `Showing the cards saved on this computer on ${formatTime(status.savedAt!)}. ` +
        'A card replaced since then still shows its old code here.',
    });
  }
  if (!status.online && status.savedAt === null) messages.push({ key: 'noSaved', text: OFFLINE_EMPTY[status.who] });
  if (status.photoStatus) messages.push({ key: 'photos', text: status.photoStatus });
  if (status.loading && status.cards === 0) messages.push({ key: 'loading', text: 'Loading…' });
  if (!status.loading && status.shown === 0 && (status.cards > 0 || (status.online && !status.queryError))) {
    messages.push({ key: 'empty', text: NOTHING_FOUND[status.who] });
  }
  return messages;
}
