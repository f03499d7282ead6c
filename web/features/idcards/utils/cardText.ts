/**
 * What a card says: the person's name and fields, the school's address, the back's blocks and the
 * file names of the cards. Plain functions, so the document only places what these give.
 */
import type { IdCardSettings } from './cardSettings';

/** One person's card as the server sends it, with the pictures `prepareCard` adds. */
export interface IdCard {
  id: string;
  kind?: 'staff' | null;
  firstName?: string | null;
  lastName?: string | null;
  image?: string | null;
  title?: string | null;
  studentId?: string | null;
  classSection?: string | null;
  classLabel?: string | null;
  house?: string | null;
  sex?: string | null;
  bloodType?: string | null;
  genotype?: string | null;
  guardianName?: string | null;
  guardianPhone?: string | null;
  staffType?: string | null;
  roleLabel?: string | null;
  departmentLabel?: string | null;
  emergencyName?: string | null;
  emergencyPhone?: string | null;
  cardToken?: string | null;
  cardText?: string | null;
  cardIssuedAt?: string | null;
  /** The photograph as a data address, or none. */
  photo?: string | null;
  /** The QR code of `cardText` as a PNG data address, or none. */
  qr?: string | null;
}

/** The signed-in school as the cards read it. */
export interface CardSchool {
  id?: string | null;
  name?: string | null;
  phone?: string | null;
  address?: { street?: string | null; city?: string | null; state?: string | null } | null;
  profile?: { motto?: string | null } | null;
  branding?: {
    themeColor?: string | null;
    logo?: string | null;
    signature?: string | null;
    stamp?: string | null;
  } | null;
}

export const CARD_COLOURS = Object.freeze({
  ink: '#0f172a',
  muted: '#64748b',
  line: '#cbd5e1',
  white: '#ffffff',
  photoBox: '#e2e8f0',
  theme: '#0d9488',
});

const text = (value: unknown): string => (value === null || value === undefined ? '' : String(value));
const isBlank = (value: unknown) => text(value).trim() === '';

/**
 * A name as it is printed: lower case with a capital at the start and after white space, a hyphen
 * or an apostrophe, so "mary-jane o'neil" reads "Mary-Jane O'Neil" and accented letters keep theirs.
 */
export function nameCase(value: unknown): string {
  return text(value)
    .trim()
    .toLowerCase()
    .replace(/(^|[\s\-'’])(\p{L})/gu, (_, before: string, letter: string) => before + letter.toUpperCase());
}

export const isStaffCard = (card: IdCard) => card.kind === 'staff';

/** The name on the card; a staff card leads with the person's own title, never one made up from the sex. */
export function cardName(card: IdCard): string {
  const name = nameCase(`${text(card.firstName).trim()} ${text(card.lastName).trim()}`);
  if (isStaffCard(card) && !isBlank(card.title)) return `${text(card.title).trim()} ${name}`;
  return name;
}

export const cardKindLine = (card: IdCard) => (isStaffCard(card) ? 'STAFF ID CARD' : 'STUDENT ID CARD');

export interface CardField {
  label: string;
  value: string;
}

/** The first field and the pair beside each other under the name; fields without a value are left out. */
export function cardFields(card: IdCard): { first: CardField | null; pair: CardField[] } {
  const keep = (field: CardField) => (isBlank(field.value) ? null : field);
  if (isStaffCard(card)) {
    return {
      first: keep({ label: 'Role', value: text(card.roleLabel) }),
      pair: [keep({ label: 'Department', value: text(card.departmentLabel) })].filter((f): f is CardField => !!f),
    };
  }
  return {
    first: keep({ label: 'Student ID', value: text(card.studentId).toUpperCase() }),
    pair: [
      keep({ label: 'Class', value: text(card.classLabel) }),
      keep({ label: 'House', value: nameCase(card.house) }),
    ].filter((f): f is CardField => !!f),
  };
}

export const cardInitials = (card: IdCard) =>
  `${text(card.firstName).trim().charAt(0)}${text(card.lastName).trim().charAt(0)}`.toUpperCase();

/** Street, city and state, those given, in name case. */
export function schoolAddress(school: CardSchool | null | undefined): string {
  const address = school?.address ?? {};
  return [address.street, address.city, address.state]
    .map(nameCase)
    .filter((part) => part !== '')
    .join(', ');
}

/** The school's theme colour when it is a full six-digit hex colour, else the cards' own teal. */
export function themeColour(school: CardSchool | null | undefined): string {
  const colour = school?.branding?.themeColor;
  return typeof colour === 'string' && /^#[0-9a-f]{6}$/i.test(colour) ? colour : CARD_COLOURS.theme;
}

/** One block of the back: a heading, a strong line and plain lines, each printed only when not empty. */
export interface BackBlock {
  heading: string;
  strong: string;
  lines: string[];
}

/** "Blood group O+   Genotype AA", with only the parts the card has. */
export function medicalLine(card: IdCard): string {
  return [
    isBlank(card.bloodType) ? '' : `Blood group ${text(card.bloodType).trim()}`,
    isBlank(card.genotype) ? '' : `Genotype ${text(card.genotype).trim()}`,
  ]
    .filter(Boolean)
    .join('   ');
}

/** The back's blocks in print order, each only when the design asks for it and the card has its content. */
export function backBlocks(card: IdCard, school: CardSchool | null | undefined, settings: IdCardSettings): BackBlock[] {
  const blocks: BackBlock[] = [];
  if (settings.showReturnNotice) {
    const lines = isBlank(settings.returnNote)
      ? [schoolAddress(school), text(school?.phone).trim()].filter(Boolean)
      : [text(settings.returnNote).trim()];
    blocks.push({ heading: 'If found, please return to', strong: text(school?.name).trim(), lines });
  }
  const [contactName, contactPhone] = isStaffCard(card)
    ? [card.emergencyName, card.emergencyPhone]
    : [card.guardianName, card.guardianPhone];
  if (settings.showGuardian && (!isBlank(contactName) || !isBlank(contactPhone))) {
    const phone = text(contactPhone).trim();
    blocks.push({ heading: 'Emergency contact', strong: nameCase(contactName), lines: phone ? [phone] : [] });
  }
  const medical = medicalLine(card);
  if (settings.showMedical && medical) blocks.push({ heading: 'Medical', strong: '', lines: [medical] });
  if (!isBlank(settings.validUntil)) {
    blocks.push({ heading: 'Valid until', strong: text(settings.validUntil).trim(), lines: [] });
  }
  return blocks;
}

export const qrCaption = (card: IdCard) => (isStaffCard(card) ? 'Staff card code' : 'Scan at the gate');

/** "Staff ID cards" only when every card is a staff card. */
export function documentTitle(cards: readonly IdCard[]): string {
  return cards.length > 0 && cards.every(isStaffCard) ? 'Staff ID cards' : 'Student ID cards';
}

/**
 * One file-name stem a card: the admission number, else the name, else the kind; only letters,
 * digits, "_" and "-" survive, and a stem seen before gets "-2", "-3" and so on.
 */
export function cardFileSlugs(cards: readonly IdCard[]): string[] {
  const seen = new Map<string, number>();
  return cards.map((card) => {
    const first = text(card.firstName).trim();
    const last = text(card.lastName).trim();
    const raw = !isBlank(card.studentId)
      ? text(card.studentId).trim().toUpperCase()
      : first || last
        ? `${first}-${last}`
        : isStaffCard(card)
          ? 'staff'
          : 'student';
    const cleaned = raw.replace(/[^\p{L}\p{N}_-]+/gu, '-').replace(/^-+|-+$/g, '');
    const stem = cleaned || (isStaffCard(card) ? 'staff' : 'student');
    const count = (seen.get(stem) ?? 0) + 1;
    seen.set(stem, count);
    return count === 1 ? stem : `${stem}-${count}`;
  });
}
