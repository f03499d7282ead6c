import { requireIdentity, type Context } from '../../graphql/context.js';
import { STRUCTURE_PUSH_RULES } from './structureRules.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { badInput, notFound } from '../../graphql/errors.js';
import {
  GRADE_LEVEL_CORRECTIONS,
  gradeLevelRows,
  isGradeLevel,
  MAX_GRADE_LEVEL,
  type GradeLevelCorrections,
} from './gradeLevels.js';
import type { SchoolGradeLevel } from '@qen/contract';
import { classSectionResolvers, classSectionTypeDefs } from './classSections.js';
import { SUBJECT_PUSH_RULES, subjectResolvers, subjectTypeDefs } from './subjects.js';
import { sessionSetup } from './sessionSetup.js';
import { SESSION_PUSH_RULE, sessionResolvers, sessionTypeDefs } from './sessions.js';
import { sessionSetupTypeDefs } from './sessionSetup.js';

const typeDefs = `
"A class level of the school's education system with the common grade level (0 to 12) it counts as."
type SchoolGradeLevel { index: Int!, className: String!, gradeLevel: Int!, automatic: Int!, corrected: Boolean! }
extend type Query {
  schoolGradeLevels: [SchoolGradeLevel!]!
}
extend type Mutation {
  "One entry per class level in order: null for the automatic level, else 0 to 12."
  setSchoolGradeLevels(levels: [Int]!): [SchoolGradeLevel!]!
}
`;

// Kept apart from the school record, which the sync serves: only these operations write it.
const CORRECTIONS = GRADE_LEVEL_CORRECTIONS;

function schoolClasses(ctx: Context, schoolId: string): string[] {
  const school = ctx.services.storage.getRecord('schools', schoolId);
  if (!school || school.deleted) throw notFound('No school account with that id.');
  const system = school.data.educationSystem as { classes?: unknown } | null | undefined;
  const classes = Array.isArray(system?.classes) ? system.classes : [];
  return classes.filter((name): name is string => typeof name === 'string');
}

function corrections(ctx: Context, schoolId: string): GradeLevelCorrections {
  const stored = ctx.services.storage.getRecord(CORRECTIONS, schoolId)?.data.byClass;
  return stored && typeof stored === 'object' ? (stored as GradeLevelCorrections) : {};
}

function schoolGradeLevels(_: unknown, __: unknown, ctx: Context): SchoolGradeLevel[] {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  return gradeLevelRows(schoolClasses(ctx, schoolId), corrections(ctx, schoolId));
}

function setSchoolGradeLevels(_: unknown, args: { levels: Array<number | null> }, ctx: Context): SchoolGradeLevel[] {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const classes = schoolClasses(ctx, schoolId);
  if (args.levels.length !== classes.length) {
    throw badInput(`Send one grade level per class: your school has ${classes.length}, not ${args.levels.length}.`);
  }
  const byClass: GradeLevelCorrections = {};
  args.levels.forEach((level, index) => {
    if (level === null) return;
    if (!isGradeLevel(level)) throw badInput(`A grade level is a whole number from 0 to ${MAX_GRADE_LEVEL}.`);
    byClass[classes[index]] = level;
  });
  ctx.services.storage.saveDocument(CORRECTIONS, schoolId, schoolId, { byClass });
  return gradeLevelRows(classes, byClass);
}

export function structureModule(): FeatureModule {
  return {
    typeDefs: [typeDefs, sessionTypeDefs, sessionSetupTypeDefs, classSectionTypeDefs, subjectTypeDefs].join('\n'),
    resolvers: {
      Query: { schoolGradeLevels, ...subjectResolvers.Query },
      Mutation: {
        setSchoolGradeLevels,
        ...sessionResolvers.Mutation,
        sessionSetup,
        ...classSectionResolvers,
        ...subjectResolvers.Mutation,
      },
      Session: sessionResolvers.Session,
    },
    pushRules: { sessions: SESSION_PUSH_RULE, ...SUBJECT_PUSH_RULES, ...STRUCTURE_PUSH_RULES },
  };
}
