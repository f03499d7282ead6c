/**
 * A figure as a screen shows it ("₦1,250"), with the number it shows kept beside the text. Tables
 * sort by the number and spreadsheets receive the number, so nothing reads an amount back out of
 * its formatted text. Anything that turns a value into text (`String`, a template) gets the text.
 */
export class ShownFigure {
  constructor(
    readonly text: string,
    readonly value: number,
  ) {}

  toString(): string {
    return this.text;
  }
}
