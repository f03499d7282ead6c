import { mdiBookOpenPageVariantOutline, mdiCalendarClock, mdiDatabaseOutline, mdiSchoolOutline } from '@mdi/js';
import { useNavigate, useParams } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { titleCase } from '@/core/format/textCase';
import { Info } from '@/core/ui/kit/Info';
import { Spinner } from '@/core/ui/kit/Spinner';
import { classLevelName, useEducationSystemLevels } from '@/features/structure';
import { TeacherAvailabilitySummary } from '@/features/timetable';
import { GET_TEACHER_DETAIL } from '../api/teachers';
import { useStaffDetail } from '../hooks/useStaffDetail';
import {
  dateTimeText,
  dayText,
  deletionNotice,
  mergeTeacherRecord,
  storedTeacherCopy,
  type StaffRecord,
} from '../utils/staffDetail';
import { DetailChip, DetailField, DetailSection, RatingStars } from './StaffDetailParts';
import {
  AddressSection,
  AttendanceSection,
  AwardsSection,
  EmploymentSection,
  IdentitySection,
  listOf,
  objectOf,
  textOf,
  CertificationsSection,
  DocumentsSection,
  expiryValue,
  ExternalLink,
  FinancialSection,
  StaffDetailBanners,
  StaffDetailGrid,
  StaffDetailTopBar,
  StaffHeader,
  StaffNotFound,
} from './StaffDetailSections';
import styles from './StaffDetailSections.module.css';

const WEEKDAYS = ['MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY', 'FRIDAY'] as const;

export const TEACHER_AWARDS_NOTE =
  "Awards are not yet tracked on teacher records in this schema — only students have an awards relation today. This section will populate automatically once that's added to the Teacher model.";

/** The class a teacher leads: its level's name by number where known, else the name the server gave. */
function assignedClass(shown: StaffRecord, classNames: readonly string[]): string {
  const section = objectOf(shown.class);
  if (!Object.keys(section).length) return '';
  const level = objectOf(section.class);
  const name = level.classNum != null ? classLevelName(level.classNum as number, classNames) : textOf(level.name);
  return `${name} ${textOf(section.section)}`.trim();
}

function AcademicSection({ shown }: { shown: StaffRecord }) {
  const { classNames } = useEducationSystemLevels();
  const breakdown = objectOf(shown.teachingLoadBreakdown);
  const byDay = objectOf(breakdown.byDay);
  const licence = objectOf(shown.teachingLicense);
  const rate = shown.attendanceRate;
  return (
    <DetailSection icon={mdiSchoolOutline} title="Academic Profile">
      <div className={styles.grid}>
        <DetailField label="Assigned class" value={assignedClass(shown, classNames)} />
        <DetailField label="Teaching load (hrs/week)" value={textOf(shown.teachingLoad)} />
        <DetailField label="Lesson plans submitted" value={textOf(shown.lessonPlansSubmitted)} />
        <DetailField
          label="Attendance rate"
          value={rate === null || rate === undefined || rate === '' ? '' : `${Math.round(Number(rate))}%`}
        />
        <DetailField label="Subjects taught" value={textOf(shown.noOfSubjects)} />
        <DetailField label="Questions authored" value={textOf(shown.noOfQuestions)} />
        {shown.noOfStudents != null && (
          <DetailField label="Students (offline count)" value={textOf(shown.noOfStudents)} />
        )}
      </div>
      {breakdown.byDay != null && (
        <>
          <h4 className={styles.subheading}>Weekly load breakdown</h4>
          <div className={styles.days}>
            {WEEKDAYS.map((day) => (
              <DetailField key={day} label={titleCase(day).slice(0, 3)} value={`${Number(byDay[day] ?? 0)}h`} />
            ))}
          </div>
        </>
      )}
      <h4 className={styles.subheading}>Subjects & classes</h4>
      {listOf(shown.subjects).length ? (
        <ul className={styles.list}>
          {listOf(shown.subjects).map((assignment, i) => {
            const classes = listOf(assignment.classes).map((c) => classLevelName(c as unknown as number, classNames));
            return (
              <li key={textOf(assignment.id) || i}>
                <strong>{textOf(objectOf(assignment.subject).name) || 'Unknown subject'}</strong>
                {classes.length > 0 && <div className={styles.line}>Classes: {classes.join(', ')}</div>}
              </li>
            );
          })}
        </ul>
      ) : (
        <p className={styles.empty}>No subjects assigned</p>
      )}
      <h4 className={styles.subheading}>Qualifications</h4>
      {listOf(shown.qualifications).length ? (
        <ul className={styles.list}>
          {listOf(shown.qualifications).map((q, i) => (
            <li key={textOf(q.id) || i}>
              <strong>{textOf(q.degree)}</strong>
              <div className={styles.line}>
                {textOf(q.institution)}
                {q.year ? ` · ${textOf(q.year)}` : ''}
              </div>
            </li>
          ))}
        </ul>
      ) : (
        <p className={styles.empty}>No qualifications on file</p>
      )}
      <div className={styles.grid}>
        <DetailField label="Teaching license number" value={textOf(licence.number)} />
        <DetailField label="License expiry" value={expiryValue(licence.expiryDate)} />
      </div>
    </DetailSection>
  );
}

function TeachingAidsSection({ shown }: { shown: StaffRecord }) {
  const aids = listOf(shown.teachingAids);
  return (
    <DetailSection icon={mdiBookOpenPageVariantOutline} title="Teaching Aids">
      {aids.length ? (
        <ul className={styles.list}>
          {aids.map((aid, i) => {
            const uploaded = dayText(aid.dateUploaded);
            const isPublic = aid.isPublic === true || aid.isPublic === 1;
            return (
              <li key={textOf(aid.id) || i} className={styles.entry}>
                <div>
                  <strong>{textOf(aid.title)}</strong>
                  <div className={styles.line}>
                    {titleCase(textOf(aid.type)) || 'Resource'}
                    {isPublic ? ' · Public' : ' · Private'}
                    {uploaded ? ` · ${uploaded}` : ''}
                  </div>
                </div>
                <ExternalLink url={aid.fileUrl ?? aid.url}>Open</ExternalLink>
              </li>
            );
          })}
        </ul>
      ) : (
        <p className={styles.empty}>No teaching aids uploaded</p>
      )}
    </DetailSection>
  );
}

/** Everything the school holds about one teacher, read-only, from the local copy and the server's. */
export function AdminTeacherDetail() {
  const { id = '' } = useParams();
  const navigate = useNavigate();
  const detail = useStaffDetail({
    id,
    localStore: 'teacher_full_profile',
    query: GET_TEACHER_DETAIL,
    store: 'teachers',
    dataKey: 'teacher',
    pickForDB: storedTeacherCopy,
    merge: mergeTeacherRecord,
  });
  const { shown, isOnline } = detail;

  if (!id) return <Info text="No teacher was specified." />;
  if (!shown) {
    if (detail.loading) return <Spinner message="Loading teacher record…" />;
    return (
      <StaffNotFound
        text={isOnline ? 'This teacher could not be found.' : "No local record for this teacher, and you're offline."}
      />
    );
  }

  return (
    <div className={styles.page}>
      <StaffDetailTopBar
        shown={shown}
        isOnline={isOnline}
        refetching={detail.refetching}
        serverLoading={detail.serverLoading}
        onRefresh={detail.refresh}
        onEdit={() => navigate(adminLinks.editTeacher(id))}
        editDisabled={detail.refetching}
      />
      <StaffDetailBanners
        error={detail.error}
        deletedText={shown.deleted ? deletionNotice('teacher', shown.deletedAt) : ''}
      />
      <StaffHeader
        shown={shown}
        chips={
          <>
            {shown.staffType != null && <DetailChip>{textOf(shown.staffType)}</DetailChip>}
            {shown.employmentType != null && <DetailChip>{titleCase(textOf(shown.employmentType))}</DetailChip>}
            {Boolean(shown.classTeacher) && <DetailChip tone="teal">Class Teacher</DetailChip>}
            {Boolean(shown.departmentHead) && <DetailChip tone="accent">Dept. Head</DetailChip>}
          </>
        }
        aside={
          <>
            <RatingStars value={shown.studentRatings} />
            <span className={styles.line}>Student rating</span>
          </>
        }
      />
      <StaffDetailGrid>
        <IdentitySection shown={shown} idLabel="Teacher ID" isOnline={isOnline} withRole={true} />
        <AddressSection shown={shown} />
        <EmploymentSection shown={shown}>
          <DetailField label="Department" value={titleCase(textOf(shown.department))} />
          <DetailField label="Specialization" value={textOf(shown.specialization)} />
        </EmploymentSection>
        <AcademicSection shown={shown} />
        <DetailSection icon={mdiCalendarClock} title="Availability">
          <TeacherAvailabilitySummary teacherId={textOf(shown.id)} />
        </DetailSection>
        <TeachingAidsSection shown={shown} />
        <FinancialSection shown={shown} />
        <DocumentsSection shown={shown} withIdNumber />
        <CertificationsSection shown={shown} />
        <AwardsSection note={TEACHER_AWARDS_NOTE} />
        <AttendanceSection shown={shown} />
        <DetailSection icon={mdiDatabaseOutline} title="System & Audit">
          <div className={styles.grid}>
            <DetailField label="Record ID" value={textOf(shown.id)} mono />
            <DetailField label="Staff type" value={textOf(shown.staffType)} />
            <DetailField label="Created" value={dateTimeText(shown.createdAt)} />
            <DetailField label="Last updated" value={dateTimeText(shown.updatedAt)} />
            <DetailField label="Last login" value={dateTimeText(shown.lastLogin)} />
            <DetailField label="Push-enabled devices" value={String(shown.pushSubscriptionCount ?? 0)} />
          </div>
        </DetailSection>
      </StaffDetailGrid>
    </div>
  );
}
