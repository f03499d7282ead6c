import { Mail, MapPin, Phone } from 'react-feather';
import { sentenceCase, titleCase } from '@/core/format/textCase';
import { addressLine, buildTraitTable, percentText, termHeading } from '../utils/terminalReport';
import { gradeSystemRows } from '../utils/reportCardLayout';
import { Block, CassNote, Detail, GetDate, LongText, Table, type CardModel } from './ReportCardParts';
import styles from './TerminalReport.module.css';

const TRAIT_TABLES = [
  ['affectiveAreasSettings', 'affectiveAreas', 'Affective Areas'],
  ['cognitiveSkillsSettings', 'cognitiveSkills', 'Cognitive Skills'],
  ['extracurricularActivitiesSettings', 'extracurricularActivities', 'Extracurricular Activities'],
  ['psychomotorSkillsSettings', 'psychomotorSkills', 'Psychomotor Skills'],
] as const;

/** The formal, bordered report card. */
export function ClassicReportCard({ model }: { model: CardModel }) {
  const { report, prefs, rows, heads, totals } = model;
  const card = prefs.reportCardSettings;
  const schoolDetails = prefs.schoolDetailsSettings;
  const studentDetails = prefs.studentDetailsSettings;
  const admin = prefs.administrativeDetailsSettings;
  const remarks = prefs.remarksSettings;
  const school = report.school ?? {};
  const branding = school.branding ?? {};
  const address = addressLine(school.address);
  const showGrade = remarks.showGrade === true;
  const showRemark = remarks.showRemark === true;
  const showTeacher = admin.showSubjectTeacher === true;
  const showComment = remarks.showSubjectTeacherComment === true;
  const extra = [
    showGrade && 'Grade',
    showRemark && 'Remark',
    showTeacher && 'Teacher',
    showComment && 'Teacher comment',
  ];
  const head = ['Subject', ...heads, 'Total', ...extra.filter((h): h is string => Boolean(h))];
  const summary = (label: string, value: string | number) => (
    <tr className={styles.summaryRow}>
      <th colSpan={1 + heads.length}>{label}</th>
      <td colSpan={1 + extra.filter(Boolean).length}>{value}</td>
    </tr>
  );
  const signature = typeof model.report.classTeacher?.signature === 'string' ? model.report.classTeacher.signature : '';

  return (
    <article className={styles.classic} aria-label="Report card">
      {card.showWatermark === true && branding.logo && (
        <img className={styles.watermark} src={branding.logo} alt="" aria-hidden />
      )}
      <header className={styles.cardHeader}>
        {card.showReportCardDate === true && <GetDate />}
        {card.showReportCardTitle === true && (
          <h2 className={styles.cardTitle}>{String(card.reportCardTitle ?? '')}</h2>
        )}
      </header>

      <section className={styles.schoolBlock}>
        {schoolDetails.showSchoolLogo === true && branding.logo && (
          <img className={styles.logo} src={branding.logo} alt="School logo" />
        )}
        <h2 className={styles.schoolName}>{model.schoolName}</h2>
        <p className={styles.contacts}>
          {address && (
            <span>
              <MapPin size={12} aria-hidden /> {address}
            </span>
          )}
          {school.email && (
            <span>
              <Mail size={12} aria-hidden /> {titleCase(school.email)}
            </span>
          )}
          {school.phone && (
            <span>
              <Phone size={12} aria-hidden /> {titleCase(school.phone)}
            </span>
          )}
        </p>
        <h3 className={styles.termHeading}>{termHeading(report.term)}</h3>
      </section>

      <section className={styles.studentBlock}>
        <div>
          <Detail name="Name" value={model.studentName} />
          {studentDetails.showAdmissionNo === true && <Detail name="Student Id" value={report.student?.studentId} />}
          {studentDetails.showGender === true && <Detail name="Gender" value={model.student.sex} />}
          {studentDetails.showDateOfBirth === true && (
            <Detail name="Age" value={Number.isFinite(model.student.age) ? `${model.student.age} years` : ''} />
          )}
          <Detail name="Class" value={model.classLabel} />
        </div>
        <div className={styles.pictureSide}>
          {studentDetails.showPicture === true && model.student.image && (
            <img className={styles.picture} src={model.student.image} alt="Student" />
          )}
          <Detail name="Next Term Begins" value={model.nextTermBegins} />
        </div>
      </section>

      <section className={styles.classBlock}>
        <Detail name="Percentage" value={percentText(totals.percentage)} />
        {admin.showPosition === true && <Detail name="Position" value={report.position ?? ''} />}
        {admin.showNoOfStudents === true && <Detail name="No of Students in class" value={model.classSize} />}
        {prefs.attendanceSettings.showAttendance === true && (
          <Detail name="Attendance" value={model.attendance.classic} />
        )}
        {admin.showClassTeacher === true && <Detail name="Class Teacher" value={model.classTeacherName} />}
      </section>

      <table className={styles.subjects}>
        <thead>
          <tr>
            {head.map((h) => (
              <th key={h}>{h}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <tr key={row.subjectId}>
              <th scope="row">{row.name}</th>
              {row.cells.map((cell, i) => (
                <td key={i}>{cell}</td>
              ))}
              <td>{row.total}</td>
              {showGrade && <td>{row.grade}</td>}
              {showRemark && <td>{row.remark}</td>}
              {showTeacher && <td>{row.teacherName}</td>}
              {showComment && <td>{sentenceCase(row.comment)}</td>}
            </tr>
          ))}
          {summary('Total Marks Scored', totals.scored)}
          {summary('Total Marks Obtainable', totals.obtainable)}
          {summary('Percentage', percentText(totals.percentage))}
        </tbody>
      </table>
      <CassNote note={model.note} />

      <div className={styles.traits}>
        {TRAIT_TABLES.map(([settings, values, heading]) => {
          const table = buildTraitTable(prefs[settings], report[values], heading);
          return <Table key={heading} heading={table.heading} rows={table.rows} />;
        })}
        {prefs.grading.showRatingKey === true && <Table heading="Keys to Rating" rows={prefs.ratingKeys} />}
        {prefs.grading.showGradingSystem === true && (
          <Table heading="Grade System" rows={gradeSystemRows(prefs.gradeSystem)} />
        )}
      </div>

      <section className={styles.remarks}>
        {model.showBehaviouralNote && (
          <Block title="Behavioural Note">
            <LongText>{report.remarks?.behavioralNote}</LongText>
            {admin.showTeacherSignature === true && signature && (
              <img className={styles.signature} src={signature} alt="Class teacher's signature" />
            )}
          </Block>
        )}
        {remarks.showAcademicSummary === true && (
          <Block title="Academic Summary">
            <LongText>{report.remarks?.academicSummary}</LongText>
            {schoolDetails.showStamp === true && (
              <>
                <h4 className={styles.blockTitle}>Signature and Stamp</h4>
                {branding.signature && <img className={styles.signature} src={branding.signature} alt="Signature" />}
                {branding.stamp && <img className={styles.signature} src={branding.stamp} alt="School stamp" />}
              </>
            )}
          </Block>
        )}
        {remarks.showParentFeedback === true && (
          <Block title="Parent Feedback">
            <LongText>{report.parentFeedback}</LongText>
          </Block>
        )}
      </section>
    </article>
  );
}
