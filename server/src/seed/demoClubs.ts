/**
 * The demo school's clubs, so the clubs screens open populated: Debate, Science, Drama and
 * Football, each advised by a demo teacher, with 8 to 15 members; dues on Debate and Drama with
 * paid, part-paid and unpaid records this term; two join requests waiting (Debate and Science);
 * and three past activities on the calendar.
 */
import { DAY_MS } from '@qen/contract';
import { rosterFields, type MembershipEntry } from '../features/clubs/clubRecords.js';
import type { Storage } from '../storage/db.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export interface DemoClubsPlace {
  schoolId: string;
  today: Date;
  /** Current students; members are picked from them by index. */
  studentIds: readonly string[];
  teacherIds: readonly string[];
  currentTermId: string;
}

interface DemoClub {
  name: string;
  description: string;
  category: string;
  advisor: number;
  maxMembers: number | null;
  duesAmount: number | null;
  /** Indexes into the students: the first member is the president. */
  members: readonly number[];
  /** Amount paid this term per member position, where dues are set (missing: nothing paid). */
  paid?: readonly number[];
  pending?: readonly number[];
}

const CLUBS: readonly DemoClub[] = [
  {
    name: 'Debate Club',
    description: 'Weekly motions, inter-school competitions and public speaking practice.',
    category: 'Debate & Public Speaking',
    advisor: 2,
    maxMembers: 15,
    duesAmount: 5000,
    members: [4, 11, 19, 26, 33, 40, 47, 54, 61, 68],
    paid: [5000, 5000, 5000, 2000, 2500, 0, 5000, 1000],
    pending: [75],
  },
  {
    name: 'Science Club',
    description: 'Experiments, science fair projects and visits to the laboratory after school.',
    category: 'STEM',
    advisor: 3,
    maxMembers: null,
    duesAmount: null,
    members: [6, 13, 20, 27, 34, 41, 48, 55, 62],
    pending: [92],
  },
  {
    name: 'Drama Society',
    description: 'Stage plays, the end-of-year production and backstage crafts.',
    category: 'Arts',
    advisor: 5,
    maxMembers: 20,
    duesAmount: 2000,
    members: [8, 15, 22, 29, 36, 43, 50, 57, 64, 71, 78, 85],
    paid: [2000, 2000, 1000, 0, 2000, 500],
  },
  {
    name: 'Football Club',
    description: 'Training twice a week and the inter-house league.',
    category: 'Sports',
    advisor: 6,
    maxMembers: 25,
    duesAmount: null,
    members: [1, 9, 17, 24, 31, 38, 45, 52, 59, 66, 73, 80, 87, 94],
  },
];

/** [club index, title, description, type, days ago] */
const ACTIVITIES: ReadonlyArray<[number, string, string, string, number]> = [
  [0, 'Weekly Meeting', 'Motion: this house would ban homework at weekends.', 'MEETING', 21],
  [1, 'Volcano experiment', 'Baking soda volcanoes in the chemistry laboratory.', 'ACTIVITY', 14],
  [2, 'Auditions for the end-of-year play', 'Auditions for the main roles, in the school hall.', 'ACTIVITY', 7],
];

export function seedDemoClubs(storage: Storage, put: Put, place: DemoClubsPlace): void {
  const { schoolId, today, studentIds, teacherIds } = place;
  const admin = { id: schoolId, model: 'School' };
  const ago = (days: number) => new Date(today.getTime() - days * DAY_MS).toISOString();
  const student = (index: number) => studentIds[index % studentIds.length];
  const clubIds = CLUBS.map((club, c) => {
    const entries: MembershipEntry[] = [
      ...club.members.map((index) => ({
        id: `demo-club-${c}-member-${index}`,
        student: { id: student(index) },
        status: 'ACTIVE',
        requestedDate: ago(60),
        decidedDate: ago(58),
        decidedBy: admin,
        duesByTerm: [],
        currentTermDues: null,
      })),
      ...(club.pending ?? []).map((index) => ({
        id: `demo-club-${c}-request-${index}`,
        student: { id: student(index) },
        status: 'PENDING',
        requestedDate: ago(2),
        decidedDate: null,
        decidedBy: null,
        duesByTerm: [],
        currentTermDues: null,
      })),
    ];
    const data: Record<string, unknown> = {
      name: club.name,
      description: club.description,
      category: club.category,
      isActive: true,
      maxMembers: club.maxMembers,
      duesAmount: club.duesAmount,
      duesFrequency: club.duesAmount ? 'TERM' : null,
      staffInCharge: teacherIds[club.advisor],
      leader: { id: student(club.members[0]) },
      activities: [],
      leadershipTeam: [
        {
          id: `demo-club-${c}-president`,
          role: 'President',
          student: { id: student(club.members[0]) },
          assignedDate: ago(58),
        },
        {
          id: `demo-club-${c}-secretary`,
          role: 'Secretary',
          student: { id: student(club.members[1]) },
          assignedDate: ago(58),
        },
      ],
      school: schoolId,
    };
    // This term's records as the server works them out, then the payments made so far.
    const roster = rosterFields(storage, schoolId, data, entries);
    roster.membership = roster.membership.map((entry, position) => {
      const amount = club.paid?.[position] ?? 0;
      const dues = entry.currentTermDues;
      if (!dues || amount === 0) return entry;
      const paid = {
        ...dues,
        amountPaid: amount,
        status: amount >= dues.amountDue ? ('PAID' as const) : ('PARTIAL' as const),
        paidDate: ago(10 - (position % 5)),
        method: position % 2 ? 'BANK_TRANSFER' : 'CASH',
        recordedBy: admin,
        notes: null,
      };
      return {
        ...entry,
        duesByTerm: entry.duesByTerm.map((d) => (d.term.id === dues.term.id ? paid : d)),
        currentTermDues: paid,
      };
    });
    return put('clubs', { ...data, ...roster });
  });

  for (const [c, title, description, type, daysAgo] of ACTIVITIES) {
    const day = `${ago(daysAgo).slice(0, 10)}T00:00:00.000Z`;
    put('events', {
      title,
      description,
      category: 'EXTRACURRICULAR',
      type,
      startDate: day,
      endDate: day,
      startTime: null,
      endTime: null,
      isAllDay: true,
      location: null,
      color: null,
      importance: 'NORMAL',
      image: null,
      isRecurring: false,
      audience: ['STUDENT', 'TEACHER', 'ADMIN'],
      termId: place.currentTermId,
      clubId: clubIds[c],
      createdBy: admin,
    });
  }
}
