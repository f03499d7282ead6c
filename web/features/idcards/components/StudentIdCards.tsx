import { formatPersonName } from '@/core/format/personName';
import { kitStyles } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { GateOfficersPanel } from '@/features/attendance';
import { ISSUE_STUDENT_CARDS, REISSUE_STUDENT_CARD, STUDENT_CARDS } from '../api/idCardPages';
import { classChoices, shownStudentRows } from '../utils/cardPages';
import type { IdCard } from '../utils/cardText';
import { IdCardsPage, type CardPageKind } from './IdCardsPage';

function GateOfficers({ online }: { online: boolean }) {
  const notify = useNotify();
  if (!online)
    return <p className={kitStyles.hint}>You are offline. Gate officers can be changed when you are back online.</p>;
  return <GateOfficersPanel notify={notify} />;
}

const STUDENT_PAGE: CardPageKind = {
  who: 'student',
  title: 'Student ID Cards',
  hints:
    'Each card carries a QR code that a gate officer scans in the staff app to record the student entering or leaving school. Preview the front and back, then download a PDF or images for your card maker. The default card size is in Settings → ID Cards. Cards you have opened here before can be previewed and downloaded without a connection; creating or replacing a card code needs one.',
  aside: (online) => <GateOfficers online={online} />,
  list: STUDENT_CARDS,
  cardsOf: (data) => data.studentCards as IdCard[],
  issue: ISSUE_STUDENT_CARDS,
  issueVariables: (studentIds) => ({ studentIds }),
  reissue: REISSUE_STUDENT_CARD,
  reissueVariables: (studentId) => ({ studentId }),
  nameOf: (card) => formatPersonName({ ...card }),
  filter: { label: 'Class', choices: classChoices },
  search: { label: 'Find a student', placeholder: 'Name or student ID' },
  shownRows: shownStudentRows,
  nameHead: 'Student',
  columns: [
    { head: 'Student ID', cell: (card) => (card.studentId ?? '').toUpperCase() },
    { head: 'Class', cell: (card) => card.classLabel ?? '' },
  ],
  selectAllLabel: 'Select every student with a card',
};

/** The administrator's student ID cards, with the staff who may scan them at the gate. */
export function StudentIdCards() {
  return <IdCardsPage kind={STUDENT_PAGE} />;
}
