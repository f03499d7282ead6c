import { formatStaffName } from '@/core/format/personName';
import { ISSUE_STAFF_CARDS, REISSUE_STAFF_CARD, STAFF_CARDS } from '../api/idCardPages';
import { STAFF_TYPE_CHOICES, shownStaffRows } from '../utils/cardPages';
import type { IdCard } from '../utils/cardText';
import { IdCardsPage, type CardPageKind } from './IdCardsPage';

const STAFF_PAGE: CardPageKind = {
  who: 'staff',
  title: 'Staff ID Cards',
  hints: (
    <>
      Cards for teachers and non-teaching staff, with their photo, role and department on the front and their emergency
      contact on the back. Preview the front and back, then download a PDF or images for your card maker. The card size
      and what the back shows are the same as for student cards (Settings → ID Cards). Cards you have opened here before
      can be previewed and downloaded without a connection; creating or replacing a card code needs one.
      <br />
      Photos, titles, departments and emergency contacts come from each staff member&apos;s record; edit them there.
    </>
  ),
  list: STAFF_CARDS,
  // The document and the file names tell staff cards by their kind.
  cardsOf: (data) => (data.staffCards as IdCard[]).map((card) => ({ ...card, kind: 'staff' as const })),
  issue: ISSUE_STAFF_CARDS,
  issueVariables: (staffIds) => ({ staffIds }),
  reissue: REISSUE_STAFF_CARD,
  reissueVariables: (staffId) => ({ staffId }),
  nameOf: (card) => formatStaffName({ ...card }),
  filter: { label: 'Staff', choices: () => STAFF_TYPE_CHOICES },
  search: { label: 'Find a staff member', placeholder: 'Name, role or department' },
  shownRows: shownStaffRows,
  nameHead: 'Name',
  columns: [
    { head: 'Role', cell: (card) => card.roleLabel ?? '' },
    { head: 'Department', cell: (card) => card.departmentLabel ?? '' },
  ],
  selectAllLabel: 'Select every staff member with a card',
};

/** The administrator's staff ID cards. */
export function StaffIdCards() {
  return <IdCardsPage kind={STAFF_PAGE} />;
}
