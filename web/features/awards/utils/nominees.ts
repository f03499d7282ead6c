/**
 * Ranking people for an award, and finding them by name, from the records already on this
 * computer: read-only SQL over attendance, staff attendance, grades, disciplinary records and the
 * people tables. Each ranking is one grouped statement per table with a row limit; every value is
 * bound, and table names come only from this module. Missing data never raises: it ranks nobody.
 * A failing statement rejects, for the caller to report.
 */
import { DB, type ReadOnlyView } from '@/core/data/DB';
import type { SqlValue } from '@/core/data/sqlBridge';
import {
  detailText,
  metricForAward,
  rankedRoleFor,
  subjectIdOf,
  type AwardMetric,
  type RankableAward,
  type RankedRole,
} from './metrics';

export type PersonModel = 'Student' | 'Teacher' | 'NonTeachingStaff';

export interface Candidate {
  id: string;
  model: PersonModel;
  firstName: string;
  lastName: string;
  image: string | null;
  classId: string | null;
  score: number;
  sample: number;
  detail: string;
}

export interface NomineeOptions {
  award: RankableAward | null | undefined;
  schoolId: string | null | undefined;
  /** Null for all terms. */
  termId?: string | null;
  /** Null for all classes. */
  classId?: string | null;
  role?: string | null;
  limit?: number;
}

export interface Recommendation {
  metric: AwardMetric | null;
  role: RankedRole | null;
  candidates: Candidate[];
}

export interface WinnerPick {
  metric: AwardMetric | null;
  role: RankedRole | null;
  winner: Candidate | null;
  tie: boolean;
  runnerUp: Candidate | null;
}

export interface PersonMatch {
  id: string;
  firstName: string;
  lastName: string;
  image: string | null;
  model: PersonModel;
}

/** What the ranking reads of the database service. */
export interface RankingDatabase {
  isOpen(): boolean;
  readonly readOnly: ReadOnlyView;
}

/** Attendance and grade averages count only people with at least this many records. */
const MIN_RECORDS = 5;

const PEOPLE_TABLES: Record<PersonModel, string> = {
  Student: 'students',
  Teacher: 'teachers',
  NonTeachingStaff: 'non_teaching_staff',
};

const live = (alias: string) => `COALESCE(${alias}._deleted, 0) = 0`;
const PERSON_COLUMNS = (alias: string) =>
  `${alias}.id AS id, ${alias}.first_name AS firstName, ${alias}.last_name AS lastName, ${alias}.image AS image`;
const RATE_ORDER = 'ORDER BY score DESC, sample DESC, lastName ASC LIMIT ?';

/** What counts as a good day: any presence for attendance, an on-time presence for punctuality. */
const QUALIFYING: Record<'attendance' | 'punctuality', (alias: string) => string> = {
  attendance: (a) => `${a}.status IN ('PRESENT', 'LATE')`,
  punctuality: (a) => `${a}.status = 'PRESENT' AND COALESCE(${a}.late, 0) = 0`,
};
const rate = (metric: 'attendance' | 'punctuality', alias: string) =>
  `ROUND(100.0 * SUM(CASE WHEN ${QUALIFYING[metric](alias)} THEN 1 ELSE 0 END) / COUNT(*), 1)`;
// A maximum of 0 or none is read as out of 100.
const GRADE_PERCENT = `g.score * 100.0 / (CASE WHEN COALESCE(g.max_score, 0) = 0 THEN 100 ELSE g.max_score END)`;

interface RankedRow {
  id: string;
  firstName: string | null;
  lastName: string | null;
  image: string | null;
  classId?: string | null;
  score: number | null;
  sample: number | null;
}

const EMPTY = (metric: AwardMetric | null, role: RankedRole | null): Recommendation => ({
  metric,
  role,
  candidates: [],
});

/** The ranking and search functions over one database service. */
export function createNomineeRanking(db: RankingDatabase) {
  const select = <T>(query: string, values: readonly SqlValue[]) => db.readOnly.select<T>(query, values);

  function studentRows(metric: AwardMetric, award: RankableAward, options: Required<Scope>): Promise<RankedRow[]> {
    const { schoolId, termId, classId, limit } = options;
    const person = `${PERSON_COLUMNS('s')}, s.class_id AS classId`;
    const activeStudent = `${live('s')} AND s.is_active = 1 AND (? IS NULL OR s.class_id = ?)`;
    switch (metric.key) {
      case 'attendance':
      case 'punctuality':
        return select<RankedRow>(
          `SELECT ${person}, COUNT(*) AS sample, ${rate(metric.key, 'a')} AS score
           FROM attendance a JOIN students s ON s.id = a.student_id
           WHERE a.school_id = ? AND a.status <> 'NOT_MARKED' AND ${live('a')} AND ${activeStudent}
             AND (? IS NULL OR a.term_id = ?)
           GROUP BY s.id HAVING COUNT(*) >= ? ${RATE_ORDER}`,
          [schoolId, classId, classId, termId, termId, MIN_RECORDS, limit],
        );
      case 'subject_average':
      case 'overall_average': {
        const subjectId = metric.key === 'subject_average' ? subjectIdOf(award) : null;
        if (metric.key === 'subject_average' && !subjectId) return Promise.resolve([]);
        return select<RankedRow>(
          `SELECT ${person}, COUNT(*) AS sample, ROUND(AVG(${GRADE_PERCENT}), 1) AS score
           FROM grades g JOIN students s ON s.id = g.student_id
           WHERE g.school_id = ? AND g.score IS NOT NULL AND ${live('g')} AND ${activeStudent}
             AND (? IS NULL OR g.term_id = ?) AND (? IS NULL OR g.subject_id = ?)
           GROUP BY s.id HAVING COUNT(*) >= ? ${RATE_ORDER}`,
          [schoolId, classId, classId, termId, termId, subjectId, subjectId, subjectId ? 1 : MIN_RECORDS, limit],
        );
      }
      case 'behavior':
        return select<RankedRow>(
          `SELECT ${person}, COALESCE(s.behavioral_points, 0) AS score, COUNT(d.id) AS sample
           FROM students s LEFT JOIN disciplinary_records d
             ON d.student_id = s.id AND ${live('d')} AND (? IS NULL OR d.term_id = ?)
           WHERE s.school_id = ? AND ${activeStudent}
           GROUP BY s.id ORDER BY sample ASC, score DESC, lastName ASC LIMIT ?`,
          [termId, termId, schoolId, classId, classId, limit],
        );
    }
  }

  function staffRows(
    metric: 'attendance' | 'punctuality',
    model: 'Teacher' | 'NonTeachingStaff',
    { schoolId, termId, limit }: Required<Scope>,
  ): Promise<RankedRow[]> {
    return select<RankedRow>(
      `SELECT ${PERSON_COLUMNS('p')}, COUNT(*) AS sample, ${rate(metric, 'sa')} AS score
       FROM staff_attendance sa JOIN ${PEOPLE_TABLES[model]} p ON p.id = sa.staff_id
       WHERE sa.school_id = ? AND sa.staff_type = ? AND sa.status <> 'NOT_MARKED' AND ${live('sa')} AND ${live('p')}
         AND (? IS NULL OR sa.term_id = ?)
       GROUP BY p.id HAVING COUNT(*) >= ? ${RATE_ORDER}`,
      [schoolId, model, termId, termId, MIN_RECORDS, limit],
    );
  }

  const toCandidate = (metric: AwardMetric, model: PersonModel) => (row: RankedRow) => {
    const score = Number(row.score ?? 0) || 0;
    const sample = Number(row.sample ?? 0) || 0;
    return {
      id: row.id,
      model,
      firstName: row.firstName ?? '',
      lastName: row.lastName ?? '',
      image: row.image || null,
      classId: model === 'Student' ? (row.classId ?? null) : null,
      score,
      sample,
      detail: detailText(metric, score, sample),
    } satisfies Candidate;
  };

  /** The award's metric, the role ranked and up to `limit` people, best first. */
  async function recommendNominees({
    award,
    schoolId,
    termId = null,
    classId = null,
    role = null,
    limit = 10,
  }: NomineeOptions): Promise<Recommendation> {
    const metric = metricForAward(award);
    if (!metric || !schoolId || !award) return EMPTY(null, null);
    const rankedRole = rankedRoleFor(award, metric, role);
    if (!rankedRole) return EMPTY(metric, null);
    if (!db.isOpen()) return EMPTY(metric, rankedRole);
    const scope: Required<Scope> = { schoolId, termId: termId || null, classId: classId || null, limit };

    if (rankedRole === 'STUDENT') {
      const rows = await studentRows(metric, award, scope);
      return { metric, role: rankedRole, candidates: rows.map(toCandidate(metric, 'Student')) };
    }
    if (metric.key !== 'attendance' && metric.key !== 'punctuality') return EMPTY(metric, rankedRole);
    const models: Array<'Teacher' | 'NonTeachingStaff'> =
      rankedRole === 'TEACHER'
        ? ['Teacher']
        : rankedRole === 'NON_TEACHING_STAFF'
          ? ['NonTeachingStaff']
          : ['Teacher', 'NonTeachingStaff'];
    const lists = await Promise.all(
      models.map(async (model) =>
        (await staffRows(metric.key as 'attendance', model, scope)).map(toCandidate(metric, model)),
      ),
    );
    // Array sort is stable: equal entries keep teachers first.
    const candidates = lists
      .flat()
      .sort((a, b) => b.score - a.score || b.sample - a.sample)
      .slice(0, limit);
    return { metric, role: rankedRole, candidates };
  }

  /** The top of the ranking as a winner; a tie on the score names no winner. */
  async function pickAwardWinner(options: NomineeOptions): Promise<WinnerPick> {
    const limit = Math.max(2, options.limit ?? 2);
    const { metric, role, candidates } = await recommendNominees({ ...options, limit });
    const [first, second] = candidates;
    if (!metric || !first) return { metric, role, winner: null, tie: false, runnerUp: null };
    const tie = !!second && second.score === first.score;
    return { metric, role, winner: tie ? null : first, tie, runnerUp: second ?? null };
  }

  /** People of the school whose first or last name contains `query`, by last name. */
  async function searchPeople(
    role: string | null | undefined,
    schoolId: string | null | undefined,
    query: string,
    limit = 12,
  ): Promise<PersonMatch[]> {
    if (!schoolId || !db.isOpen()) return [];
    // The typed text is matched literally: "%" and "_" in it are escaped, not wildcards.
    const pattern = `%${query.trim().replace(/[\\%_]/g, (c) => `\\${c}`)}%`;
    const models: PersonModel[] =
      role === 'ALL_STAFF'
        ? ['Teacher', 'NonTeachingStaff']
        : role === 'TEACHER'
          ? ['Teacher']
          : role === 'NON_TEACHING_STAFF'
            ? ['NonTeachingStaff']
            : ['Student'];
    const lists = await Promise.all(
      models.map(async (model) => {
        const rows = await select<Omit<PersonMatch, 'model'>>(
          `SELECT ${PERSON_COLUMNS('p')} FROM ${PEOPLE_TABLES[model]} p
           WHERE p.school_id = ? AND ${live('p')}
             AND (p.first_name LIKE ? ESCAPE '\\' OR p.last_name LIKE ? ESCAPE '\\')
           ORDER BY p.last_name ASC LIMIT ?`,
          [schoolId, pattern, pattern, limit],
        );
        return rows.map((row) => ({
          id: row.id,
          firstName: row.firstName ?? '',
          lastName: row.lastName ?? '',
          image: row.image || null,
          model,
        }));
      }),
    );
    return lists
      .flat()
      .sort((a, b) => a.lastName.localeCompare(b.lastName))
      .slice(0, limit);
  }

  return { recommendNominees, pickAwardWinner, searchPeople };
}

interface Scope {
  schoolId: string;
  termId?: string | null;
  classId?: string | null;
  limit?: number;
}

export type NomineeRanking = ReturnType<typeof createNomineeRanking>;

const ranking = createNomineeRanking(DB);

export const { recommendNominees, pickAwardWinner, searchPeople } = ranking;
