/**
 * The demo school's vote sessions, so the voting screen opens populated: last school year's head
 * prefect election, concluded and its award given to the winner; a poll running now with a dozen
 * votes cast; and a poll that opens next week.
 */
import type { Storage } from '../storage/db.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export interface DemoVotingPlace {
  schoolId: string;
  today: Date;
  studentIds: readonly string[];
  previousSessionId: string;
  currentSessionId: string;
  currentTermId: string;
}

const DAY = 86_400_000;
const at = (today: Date, days: number, hour: number) => {
  const day = new Date(today.getTime() + days * DAY);
  day.setUTCHours(hour, 0, 0, 0);
  return day.toISOString();
};

/** [student index, votes] per nominee of each session. */
const ELECTION: ReadonlyArray<[number, number]> = [
  [5, 41],
  [18, 57],
  [33, 22],
];
const RUNNING: ReadonlyArray<[number, number]> = [
  [9, 5],
  [27, 4],
  [44, 3],
];
const NEXT_WEEK: readonly number[] = [12, 51, 70];

export function seedDemoVoting(storage: Storage, put: Put, place: DemoVotingPlace): void {
  const { schoolId, today, studentIds, previousSessionId } = place;
  const lastYearTerms = storage
    .listLive({ collection: 'terms', schoolId, where: [], offset: 0, limit: 1000 })
    .items.filter((term) => term.data.sessionId === previousSessionId)
    .sort((a, b) => String(a.data.start).localeCompare(String(b.data.start)));
  const lastTerm = lastYearTerms.at(-1);
  const award = storage.listLive({
    collection: 'awards',
    schoolId,
    where: [{ paths: ['$.title'], value: 'Best Behaviour' }],
    offset: 0,
    limit: 1,
  }).items[0];
  const student = (index: number) => ({ id: studentIds[index % studentIds.length], model: 'Student' });
  let entry = 0;
  const nominees = (rows: ReadonlyArray<[number, number]>, winner: number | null) =>
    rows.map(([index, votes]) => ({
      id: `demo-nominee-${(entry += 1)}`,
      nominee: student(index),
      isSelected: index === winner,
      isDisqualified: false,
      voteCount: votes,
    }));
  const ballots = (rows: ReadonlyArray<[number, number]>, from: string) =>
    rows.flatMap(([index, votes], row) =>
      Array.from({ length: votes }, (_, n) => ({
        id: `demo-vote-${row}-${index}-${n}`,
        voter: student(index + 7 + n),
        nominee: student(index),
        votedOn: new Date(Date.parse(from) + (n + 1) * 600_000).toISOString(),
        comment: null,
        isPending: false,
        isRejected: false,
      })),
    );
  const common = {
    school: schoolId,
    initiatedBy: 'ADMIN',
    decidedBy: 'VOTES',
    applicableTo: ['STUDENT'],
    remarks: null,
    createdBy: { id: schoolId, model: 'School' },
  };

  if (lastTerm && award) {
    const start = String(lastTerm.data.start ?? at(today, -120, 8));
    const winner = ELECTION[1][0];
    const electionId = put('vote_sessions', {
      ...common,
      title: 'Best Behaviour — Vote',
      description: 'The students choose the classmate whose conduct set the example last term.',
      status: 'CONCLUDED',
      session: previousSessionId,
      term: lastTerm.id,
      voteSessionModel: { id: award.id, model: 'Award' },
      duration: { start, end: new Date(Date.parse(start) + 5 * DAY).toISOString() },
      nominees: nominees(ELECTION, winner),
      result: [{ id: 'demo-result-1', result: student(winner) }],
      voteRecords: ballots(ELECTION, start),
    });
    put('award_assignments', {
      school: schoolId,
      award: award.id,
      awardee: student(winner),
      session: previousSessionId,
      term: lastTerm.id,
      reason: 'Winner of “Best Behaviour — Vote”',
      voteSession: electionId,
    });
  }

  const opened = at(today, -2, 8);
  put('vote_sessions', {
    ...common,
    title: 'Class Captain — JSS 2',
    description: 'Who should lead JSS 2 for the rest of the term?',
    status: 'PENDING',
    session: place.currentSessionId,
    term: place.currentTermId,
    voteSessionModel: null,
    duration: { start: opened, end: at(today, 5, 16) },
    nominees: nominees(RUNNING, null),
    result: [],
    voteRecords: ballots(RUNNING, opened),
  });
  put('vote_sessions', {
    ...common,
    title: 'Inter-house Sports Captain',
    description: 'Captain of the school team for the inter-house sports.',
    status: 'PENDING',
    session: place.currentSessionId,
    term: place.currentTermId,
    voteSessionModel: null,
    duration: { start: at(today, 7, 8), end: at(today, 12, 16) },
    nominees: nominees(
      NEXT_WEEK.map((index) => [index, 0]),
      null,
    ),
    result: [],
    voteRecords: [],
  });
}
