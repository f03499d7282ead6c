import { buildSchema, isObjectType, type GraphQLFieldResolver, type GraphQLSchema } from 'graphql';
import { attendanceModule } from '../features/attendance/index.js';
import { accountsModule } from '../features/accounts/index.js';
import { alertsModule } from '../features/alerts/index.js';
import { controlRoomModule } from '../features/control-room/index.js';
import { continuityModule } from '../features/continuity/index.js';
import { coverModule } from '../features/cover/index.js';
import { attendanceRegisterModule } from '../features/attendance/register.js';
import { periodAttendanceModule } from '../features/attendance/periodAttendance.js';
import { staffAttendanceModule } from '../features/attendance/staffAttendance.js';
import { movementsModule } from '../features/attendance/movements.js';
import { attendanceReportsModule } from '../features/attendance/reports.js';
import { dutiesModule } from '../features/attendance/duties.js';
import { accountabilityModule } from '../features/attendance/accountability.js';
import { eventsModule } from '../features/events/index.js';
import { clubsModule } from '../features/clubs/index.js';
import { engagementModule } from '../features/engagement/index.js';
import { riskModule } from '../features/risk/index.js';
import { examDetailModule } from '../features/exams/examDetail.js';
import { examsModule } from '../features/exams/index.js';
import { homesModule } from '../features/homes/index.js';
import { questionReviewModule } from '../features/exams/questionReview.js';
import { gradesModule } from '../features/grades/index.js';
import { idCardsModule } from '../features/idcards/index.js';
import { memoryModule } from '../features/memory/index.js';
import { healthModule } from '../features/health/index.js';
import { messagingModule } from '../features/messaging/index.js';
import { pushSubscriptionModule } from '../features/push/index.js';
import { notificationsModule } from '../features/notifications/index.js';
import { policiesModule } from '../features/policies/index.js';
import { awardsModule } from '../features/awards/index.js';
import { analyticsModule } from '../features/analytics/index.js';
import { votingModule } from '../features/voting/index.js';
import { assetsModule } from '../features/assets/index.js';
import { hostelModule } from '../features/hostel/index.js';
import { transportModule } from '../features/transport/index.js';
import { welfareModule } from '../features/welfare/index.js';
import { libraryModule } from '../features/library/index.js';
import { ledgerModule } from '../features/ledger/index.js';
import { feesModule, financeModule, payoutModule, scholarshipsModule } from '../features/finance/index.js';
import { peopleModule } from '../features/people/index.js';
import { permissionsModule } from '../features/permissions/index.js';
import { sessionsModule } from '../features/sessions/index.js';
import { settingsModule } from '../features/settings/index.js';
import { setupModule } from '../features/setup/index.js';
import { structureModule } from '../features/structure/index.js';
import { teachingModule } from '../features/teaching/index.js';
import { timetableModule } from '../features/timetable/index.js';
import { signatureModule } from '../features/uploads/signatureModule.js';
import { sportsModule } from '../features/sports/index.js';
import { socialModule } from '../features/social/index.js';
import { websiteModule } from '../features/website/index.js';
import { syncModule } from '../sync/schema.js';
import type { FeatureModule } from './feature.js';

const ROOT_SDL = `
"Any JSON value."
scalar JSON
"A date and time as ISO 8601 text."
scalar DateTime
type Query { _health: Boolean }
type Mutation { _noop: Boolean }
type Subscription { _noop: Boolean }
`;

/** Every area's module, merged in this one place. */
export function allModules(): FeatureModule[] {
  return [
    syncModule(),
    accountsModule(),
    setupModule(),
    pushSubscriptionModule(),
    peopleModule(),
    signatureModule(),
    settingsModule(),
    notificationsModule(),
    permissionsModule(),
    sessionsModule(),
    structureModule(),
    timetableModule(),
    examsModule(),
    gradesModule(),
    idCardsModule(),
    messagingModule(),
    examDetailModule(),
    homesModule(),
    attendanceModule(),
    attendanceRegisterModule(),
    policiesModule(),
    awardsModule(),
    votingModule(),
    assetsModule(),
    libraryModule(),
    questionReviewModule(),
    periodAttendanceModule(),
    staffAttendanceModule(),
    movementsModule(),
    attendanceReportsModule(),
    teachingModule(),
    dutiesModule(),
    accountabilityModule(),
    memoryModule(),
    healthModule(),
    hostelModule(),
    controlRoomModule(),
    coverModule(),
    continuityModule(),
    financeModule(),
    feesModule(),
    payoutModule(),
    scholarshipsModule(),
    transportModule(),
    welfareModule(),
    ledgerModule(),
    websiteModule(),
    sportsModule(),
    socialModule(),
    analyticsModule(),
    eventsModule(),
    // After the events: it extends their `createEvent` with the club of an activity.
    clubsModule(),
    engagementModule(),
    alertsModule(),
    riskModule(),
  ];
}

/** The executable schema and the root fields that need no token. */
export function buildAppSchema(modules = allModules()): { schema: GraphQLSchema; publicFields: Set<string> } {
  const schema = buildSchema([ROOT_SDL, ...modules.map((m) => m.typeDefs)].join('\n'));
  (schema.getQueryType()!.getFields()._health as { resolve?: unknown }).resolve = () => true;
  for (const mod of modules) {
    for (const [typeName, fields] of Object.entries(mod.resolvers)) {
      const type = schema.getType(typeName);
      if (!isObjectType(type)) throw new Error(`resolvers for unknown type ${typeName}`);
      const typeFields = type.getFields();
      for (const [fieldName, entry] of Object.entries(fields)) {
        const field = typeFields[fieldName];
        if (!field) throw new Error(`resolver for unknown field ${typeName}.${fieldName}`);
        if (typeof entry === 'function') field.resolve = entry as GraphQLFieldResolver<unknown, unknown>;
        else {
          const sub = entry as {
            subscribe: GraphQLFieldResolver<unknown, unknown>;
            resolve?: GraphQLFieldResolver<unknown, unknown>;
          };
          field.subscribe = sub.subscribe;
          if (sub.resolve) field.resolve = sub.resolve;
        }
      }
    }
  }
  const publicFields = new Set(modules.flatMap((m) => m.publicFields ?? []));
  return { schema, publicFields };
}
