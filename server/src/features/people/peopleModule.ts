import { requireIdentity, type Context } from '../../graphql/context.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { badInput } from '../../graphql/errors.js';
import { STUDENT_PUSH_RULE, studentResolvers, studentTypeDefs } from './students.js';
import { studentProfileResolvers, studentProfileTypeDefs } from './studentProfile.js';
import { likePattern } from './search.js';
import { parentResolvers, parentTypeDefs } from './parents.js';
import { deskListResolvers } from './deskLists.js';
import { TEACHER_PUSH_RULE, teacherResolvers, teacherTypeDefs } from './teachers.js';
import { staffEmailResolvers, staffEmailTypeDefs } from './staffEmail.js';
import { nonTeachingStaffResolvers, nonTeachingStaffTypeDefs } from './nonTeachingStaff.js';

const typeDefs = `
"A student or staff member found by the person picker."
type SchoolPerson { id: ID!, kind: String!, name: String!, detail: String }
extend type Query { schoolPeople(search: String!, kind: String): [SchoolPerson] }
`;

const MAX_RESULTS = 20;
const STAFF_COLLECTIONS: Array<[string, string]> = [
  ['teachers', 'Teacher'],
  ['non_teaching_staff', 'Staff'],
];

interface PersonRow {
  id: string;
  data: string;
}

function fullName(d: Record<string, unknown>): string {
  return [d.firstName, d.otherNames, d.lastName].filter((p) => typeof p === 'string' && p.trim()).join(' ');
}

/**
 * Finds people of the caller's school whose name contains `search` (case-insensitive), and students
 * also by their admission number: staff as kind "STAFF", students as "STUDENT" with the admission
 * number as detail, so two students of one name can be told apart; `kind` narrows to one of them.
 */
function schoolPeople(ctx: Context, search: string, kind: string | null | undefined) {
  const identity = requireIdentity(ctx);
  const term = search.trim();
  if (term.length > 100) throw badInput('The search is too long.');
  if (term.length < 2) return [];
  const wantStaff = !kind || kind === 'STAFF';
  const wantStudents = !kind || kind !== 'STAFF';
  const nameExpr =
    "lower(coalesce(json_extract(data, '$.firstName'), '') || ' ' || coalesce(json_extract(data, '$.otherNames'), '') || ' ' || coalesce(json_extract(data, '$.lastName'), ''))";
  const admissionExpr = "lower(coalesce(json_extract(data, '$.studentId'), ''))";
  const find = (collection: string, alsoAdmission = false): Array<Record<string, unknown>> => {
    const pattern = likePattern(term);
    const matches = alsoAdmission
      ? `(${nameExpr} LIKE ? ESCAPE '\\' OR ${admissionExpr} LIKE ? ESCAPE '\\')`
      : `${nameExpr} LIKE ? ESCAPE '\\'`;
    const patterns = alsoAdmission ? [pattern, pattern] : [pattern];
    return (
      ctx.services.storage.db
        .prepare(
          `SELECT id, data FROM records WHERE collection = ? AND school_id = ? AND deleted = 0
             AND ${matches} ORDER BY ${nameExpr} LIMIT ?`,
        )
        .all(collection, identity.schoolId, ...patterns, MAX_RESULTS) as PersonRow[]
    ).map((r) => ({ ...(JSON.parse(r.data) as Record<string, unknown>), id: r.id }));
  };

  const people: Array<{ id: string; kind: string; name: string; detail: string | null }> = [];
  if (wantStaff) {
    for (const [collection, label] of STAFF_COLLECTIONS) {
      for (const d of find(collection)) {
        // A teacher's record role is always "TEACHER"; staff roles say more (BURSAR, LIBRARIAN…).
        const role = collection !== 'teachers' && typeof d.role === 'string' && d.role ? d.role : label;
        people.push({ id: String(d.id), kind: 'STAFF', name: fullName(d), detail: role });
      }
    }
  }
  if (wantStudents) {
    for (const d of find('students', true)) {
      const admission = typeof d.studentId === 'string' && d.studentId ? d.studentId : null;
      people.push({ id: String(d.id), kind: 'STUDENT', name: fullName(d), detail: admission });
    }
  }
  return people.sort((a, b) => a.name.localeCompare(b.name)).slice(0, MAX_RESULTS);
}

export function peopleModule(): FeatureModule {
  return {
    typeDefs:
      typeDefs +
      studentTypeDefs +
      studentProfileTypeDefs +
      parentTypeDefs +
      teacherTypeDefs +
      staffEmailTypeDefs +
      nonTeachingStaffTypeDefs,
    resolvers: {
      Query: {
        schoolPeople: (_: unknown, a: { search: string; kind?: string | null }, ctx: Context) =>
          schoolPeople(ctx, a.search, a.kind),
        ...studentProfileResolvers.Query,
        ...parentResolvers.Query,
        ...deskListResolvers,
        ...teacherResolvers.Query,
        ...staffEmailResolvers.Query,
        ...nonTeachingStaffResolvers.Query,
      },
      Mutation: {
        ...studentResolvers,
        ...studentProfileResolvers.Mutation,
        ...parentResolvers.Mutation,
        ...teacherResolvers.Mutation,
        ...staffEmailResolvers.Mutation,
        ...nonTeachingStaffResolvers.Mutation,
      },
    },
    pushRules: {
      students: STUDENT_PUSH_RULE,
      teachers: TEACHER_PUSH_RULE,
      // Their fields are ruled in writableFields.ts; a supervisor is a staff member of the school.
      non_teaching_staff: { refs: { supervisor: ['teachers', 'non_teaching_staff'] } },
      // Accounts of the school's staff: the generic checks and the built-in field rules are all there is.
      staff: { refs: {} },
    },
  };
}
