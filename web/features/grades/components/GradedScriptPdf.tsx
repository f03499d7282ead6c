import type { ReactNode } from 'react';
import { PDF_TEXT_FONTS, type ReactPdf } from '@/core/ui/documents/reactPdf';
import { formatPersonName } from '@/core/format/personName';
import { richTextToPdf, type PdfRichElement } from '../utils/richTextToPdf';
import {
  isObjective,
  questionScore,
  scoreTone,
  type GradeRecord,
  type SetQuestion,
  type SetSection,
} from '../utils/gradeReview';

export interface GradedScriptPdfProps {
  pdf: ReactPdf;
  grade: GradeRecord;
  totalPoints: number;
  sections: readonly SetSection[];
  schoolLogo?: string | null;
  schoolName?: string | null;
  reportTitle: string;
  subject: string;
  studentClass: string;
}

const TONE_COLOUR = { full: '#16a34a', fair: '#ea580c', wrong: '#dc2626' } as const;
const GREY = '#6b7280';

/** Stored rich text as PDF lines: runs of one line share a text block; list rows are indented with their marker. */
export function PdfRichText({ pdf, text, color }: { pdf: ReactPdf; text: string | null | undefined; color?: string }) {
  const elements = richTextToPdf(text);
  if (!elements) return null;
  const { View, Text, Image } = pdf;
  const blocks: ReactNode[] = [];
  let line: { indent: number; marker: string | null; runs: ReactNode[] } = { indent: 0, marker: null, runs: [] };
  const flush = () => {
    if (line.runs.length || line.marker) {
      blocks.push(
        <View key={blocks.length} style={{ flexDirection: 'row', paddingLeft: line.indent }}>
          {line.marker && <Text style={{ marginRight: 5, fontSize: 12 }}>{line.marker}</Text>}
          <Text style={{ flex: 1, color }}>{line.runs}</Text>
        </View>,
      );
    }
    line = { indent: 0, marker: null, runs: [] };
  };
  const run = (e: Extract<PdfRichElement, { type: 'text' }>, key: number) => (
    <Text
      key={key}
      style={{
        fontWeight: e.bold ? 'bold' : 'normal',
        fontStyle: e.italic ? 'italic' : 'normal',
        textDecoration: e.underline ? 'underline' : 'none',
        fontSize: e.size,
        verticalAlign: e.align === 'top' ? 'super' : e.align === 'bottom' ? 'sub' : undefined,
      }}
    >
      {`${e.text} `}
    </Text>
  );
  elements.forEach((element, key) => {
    if (element.type === 'text') line.runs.push(run(element, key));
    else if (element.type === 'break') flush();
    else if (element.type === 'item') {
      flush();
      line = { indent: element.indent, marker: element.marker, runs: [] };
    } else {
      flush();
      blocks.push(
        <Image
          key={`img${key}`}
          src={element.src}
          style={{ width: element.width, height: element.height, marginVertical: element.margin }}
        />,
      );
    }
  });
  flush();
  return <View style={{ flexShrink: 1 }}>{blocks}</View>;
}

/** One student's graded script: every question with its mark, the answers, the AI's feedback and the explanations. */
export function GradedScriptPdf({
  pdf,
  grade,
  totalPoints,
  sections,
  schoolLogo,
  schoolName,
  reportTitle,
  subject,
  studentClass,
}: GradedScriptPdfProps) {
  const { Document, Page, View, Text, Image } = pdf;
  const ai = new Map((grade.aiAnswers ?? []).map((a) => [a.questionId, a]));
  const submitted = new Map((grade.submittedAnswers ?? []).map((a) => [a.id, a]));
  const percentage = grade.percentage ?? 0;
  const box = (background: string, children: ReactNode, extra: Record<string, unknown> = {}) => (
    <View style={{ backgroundColor: background, padding: 6, marginTop: 4, borderRadius: 3, ...extra }}>{children}</View>
  );

  const questionBlock = (question: SetQuestion, n: number) => {
    const answer = ai.get(question.id);
    const given = submitted.get(question.id);
    const score = questionScore(answer, given);
    const colour = TONE_COLOUR[scoreTone(score, question.points)];
    return (
      <View key={question.id} style={{ marginTop: 10 }} wrap={false}>
        <View style={{ flexDirection: 'row', justifyContent: 'space-between' }}>
          <Text style={{ color: colour, fontWeight: 'bold' }}>Question {n}</Text>
          <Text style={{ color: colour }}>
            {score ?? ''}/{question.points ?? 0} Points
          </Text>
        </View>
        {question.instruction && <Text style={{ color: GREY }}>{question.instruction}</Text>}
        <PdfRichText pdf={pdf} text={question.question} />
        {isObjective(question) ? (
          <>
            {(question.options ?? []).filter(Boolean).map((option, i) => {
              const right = option === question.answer;
              const wrongPick = option === given?.answer && !right;
              return (
                <View key={i} style={{ flexDirection: 'row', alignItems: 'center', marginTop: 2 }}>
                  <View
                    style={{
                      width: 8,
                      height: 8,
                      borderRadius: 4,
                      marginRight: 6,
                      borderWidth: 1,
                      borderColor: GREY,
                      backgroundColor: right ? TONE_COLOUR.full : wrongPick ? TONE_COLOUR.wrong : undefined,
                    }}
                  />
                  <Text>{option}</Text>
                </View>
              );
            })}
            {answer?.aiFeedback && box('#f3f4f6', <PdfRichText pdf={pdf} text={answer.aiFeedback} />)}
          </>
        ) : (
          <>
            {question.answer &&
              box(
                '#dcfce7',
                <>
                  <Text style={{ fontWeight: 'bold', color: TONE_COLOUR.full }}>Correct answer</Text>
                  <PdfRichText pdf={pdf} text={question.answer} color={TONE_COLOUR.full} />
                </>,
              )}
            {box('#ffffff', <PdfRichText pdf={pdf} text={given?.answer ?? ''} />, {
              borderLeftWidth: 3,
              borderLeftColor: GREY,
            })}
            {answer?.aiFeedback && box('#f3f4f6', <PdfRichText pdf={pdf} text={answer.aiFeedback} />)}
          </>
        )}
        {question.explanation &&
          box(
            '#e0e7ff',
            <>
              <Text style={{ fontWeight: 'bold' }}>Explanation</Text>
              <PdfRichText pdf={pdf} text={question.explanation} />
            </>,
          )}
      </View>
    );
  };

  return (
    <Document title={reportTitle}>
      <Page
        size="A4"
        style={{ fontFamily: PDF_TEXT_FONTS, fontSize: 10, paddingTop: 73, paddingBottom: 50, paddingHorizontal: 25 }}
      >
        <View
          fixed
          style={{
            position: 'absolute',
            top: 15,
            left: 25,
            right: 25,
            flexDirection: 'row',
            justifyContent: 'space-between',
            borderBottomWidth: 0.5,
            borderBottomColor: GREY,
            paddingBottom: 6,
          }}
        >
          <View style={{ flexDirection: 'row', alignItems: 'center' }}>
            {schoolLogo && <Image src={schoolLogo} style={{ width: 40, height: 40, marginRight: 8 }} />}
            <Text style={{ fontSize: 14, fontWeight: 'bold' }}>{schoolName ?? ''}</Text>
          </View>
          <View style={{ alignItems: 'flex-end' }}>
            <Text style={{ fontSize: 13, fontWeight: 600 }}>{reportTitle}</Text>
            <Text style={{ color: GREY }}>{new Date().toLocaleDateString()}</Text>
          </View>
        </View>
        <Text>Name: {formatPersonName(grade.student ?? null)}</Text>
        <Text>
          Score: {Math.round((percentage / 100) * totalPoints)}/{totalPoints} Percentage: {percentage}%
        </Text>
        <Text>
          Subject: {subject} Class: {studentClass}
        </Text>
        {sections.map((section, s) => (
          <View key={section.id ?? s} style={{ marginTop: 14 }}>
            <Text
              style={{
                fontSize: 12,
                fontWeight: 'bold',
                borderBottomWidth: 0.5,
                borderBottomColor: GREY,
                paddingBottom: 2,
              }}
            >
              {section.name || `Section ${s + 1}`}
            </Text>
            {section.instructions && (
              <View style={{ marginTop: 4 }}>
                <Text style={{ fontWeight: 'bold' }}>Instructions: </Text>
                <PdfRichText pdf={pdf} text={section.instructions} />
              </View>
            )}
            {(section.questions ?? []).map((question, i) => questionBlock(question, i + 1))}
          </View>
        ))}
        <View
          fixed
          style={{
            position: 'absolute',
            bottom: 20,
            left: 25,
            right: 25,
            flexDirection: 'row',
            justifyContent: 'space-between',
            borderTopWidth: 0.5,
            borderTopColor: GREY,
            paddingTop: 4,
          }}
        >
          <Text>Generated by QEN</Text>
          <Text render={({ pageNumber, totalPages }) => `Page ${pageNumber} of ${totalPages}`} />
        </View>
      </Page>
    </Document>
  );
}
