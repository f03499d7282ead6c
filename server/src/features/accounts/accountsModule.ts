import { DEFAULT_TEACHER_ROLE } from '../../shared/roles.js';
import type { Context } from '../../graphql/context.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { refresh, signIn } from './signin.js';
import { resendSignupCode, signup, verifySignupEmail } from './signup.js';
import { decideStaff, joinCode, lookUpJoinCode, staffSelfSignup, type StaffSelfSignupInput } from './staff.js';

const typeDefs = `
type SuccessMessage { success: Boolean!, message: String }
type AdminAuthPayload { token: String!, expiresIn: String!, admin: School, password: String }
type TeacherAuthPayload { token: String!, expiresIn: String!, teacher: Teacher }
type StaffAuthPayload { token: String!, expiresIn: String!, role: String, staff: NonTeachingStaff }
type TokenPayload { token: String!, expiresIn: String! }
type JoinCodeSchoolBranding { logo: String }
type JoinCodeSchool { id: ID!, name: String, branding: JoinCodeSchoolBranding }
type StaffDecision { id: ID!, status: String! }
input StaffSelfSignupInput {
  joinCode: String!
  staffType: String!
  title: String
  firstName: String!
  lastName: String!
  email: String!
  password: String!
  role: String
  roleCategory: String
}
extend type Query {
  schoolByJoinCode(joinCode: String!): JoinCodeSchool
  mySchoolJoinCode: String
}
extend type Mutation {
  login(email: String!, password: String!): AdminAuthPayload
  teacherLogin(email: String!, password: String!): TeacherAuthPayload
  staffLogin(email: String!, password: String!): StaffAuthPayload
  refreshToken: TokenPayload
  teacherRefreshToken: TokenPayload
  staffRefreshToken: TokenPayload
  signup(email: String!, password: String!): AdminAuthPayload
  verifySignupEmail(id: ID!, code: String!): School
  resendSignupCode(id: ID!): SuccessMessage
  staffSelfSignup(input: StaffSelfSignupInput!): SuccessMessage
  newSchoolJoinCode: String
  approveStaff(id: ID!): StaffDecision
  disapproveStaff(id: ID!, reason: String): StaffDecision
}
`;

type Creds = { email: string; password: string };

/** Sign-in, sign-up, e-mail codes, tokens, join codes and staff approval. */
export function accountsModule(): FeatureModule {
  return {
    typeDefs,
    publicFields: ['login', 'teacherLogin', 'staffLogin', 'signup', 'schoolByJoinCode', 'staffSelfSignup'],
    resolvers: {
      Query: {
        schoolByJoinCode: (_: unknown, a: { joinCode: string }, ctx: Context) => lookUpJoinCode(ctx, a.joinCode),
        mySchoolJoinCode: (_: unknown, __: unknown, ctx: Context) => joinCode(ctx, false),
      },
      Mutation: {
        login: async (_: unknown, a: Creds, ctx: Context) => {
          const { user, ...rest } = await signIn(ctx, 'admin', a.email, a.password);
          return { ...rest, admin: user, password: null };
        },
        teacherLogin: async (_: unknown, a: Creds, ctx: Context) => {
          const { user, ...rest } = await signIn(ctx, 'teacher', a.email, a.password);
          // The page keeps no teacher record without a role; teachers added before roles were
          // recorded (the demo school's, self-signed ones) sign in as plain teachers.
          return {
            ...rest,
            teacher: { ...user, role: (user as Record<string, unknown>).role ?? DEFAULT_TEACHER_ROLE },
          };
        },
        staffLogin: async (_: unknown, a: Creds, ctx: Context) => {
          const { user, ...rest } = await signIn(ctx, 'non-teaching-staff', a.email, a.password);
          return { ...rest, role: (user as Record<string, unknown>).role ?? null, staff: user };
        },
        refreshToken: (_: unknown, __: unknown, ctx: Context) => refresh(ctx, 'admin'),
        teacherRefreshToken: (_: unknown, __: unknown, ctx: Context) => refresh(ctx, 'teacher'),
        staffRefreshToken: (_: unknown, __: unknown, ctx: Context) => refresh(ctx, 'non-teaching-staff'),
        signup: (_: unknown, a: Creds, ctx: Context) => signup(ctx, a.email, a.password),
        verifySignupEmail: (_: unknown, a: { id: string; code: string }, ctx: Context) =>
          verifySignupEmail(ctx, a.id, a.code),
        resendSignupCode: (_: unknown, a: { id: string }, ctx: Context) => resendSignupCode(ctx, a.id),
        staffSelfSignup: (_: unknown, a: { input: StaffSelfSignupInput }, ctx: Context) =>
          staffSelfSignup(ctx, a.input),
        newSchoolJoinCode: (_: unknown, __: unknown, ctx: Context) => joinCode(ctx, true),
        approveStaff: (_: unknown, a: { id: string }, ctx: Context) => decideStaff(ctx, a.id, 'ACTIVE'),
        disapproveStaff: (_: unknown, a: { id: string }, ctx: Context) => decideStaff(ctx, a.id, 'DISAPPROVED'),
      },
    },
  };
}
